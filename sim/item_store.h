// The tester's items as the simulator keeps them: for each item it knows,
// the values of its instances, in the order the tester was given them (the
// order of a load for the default tester, the file's order for --items).
// The kind of command that reads and writes an item is the tester's own
// and does not depend on the value: it comes from the item catalogue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace sim {

// The get command of each kind; its set command is one more. kAny is an
// item the catalogue has no row for (one that came from a file): the
// tester takes any of the three commands for it.
enum class ItemKind : uint8_t {
  kAny = 0,
  kText = 0x20,
  kInteger = 0x22,
  kStruct = 0x26
};

// The catalogue row's get command; the clock (item 11) is a block.
ItemKind KindOfItem(uint8_t item);

constexpr size_t kMaxValueBytes = 250;

class ItemStore {
 public:
  enum class Lookup { kFound, kUnknownItem, kNoSuchInstance };
  struct Entry {
    uint8_t item;
    uint8_t instance;
    std::vector<uint8_t> value;
  };

  // Makes the item known without giving it an instance: a get of instance
  // 0 then finds no such instance rather than an unknown item.
  void Declare(uint8_t item) { known_.insert(item); }
  // Stores one instance's value (replacing it in place if the instance is
  // held already). false, and nothing stored, for a value longer than a
  // tester keeps.
  bool Put(uint8_t item, uint8_t instance, std::vector<uint8_t> value);
  // A text NUL-padded to width bytes, the way the tester fills its fixed
  // text fields. false when the text and its NUL do not fit.
  bool PutText(uint8_t item, uint8_t instance, const char* text, size_t width);
  // The item becomes unknown: its instances are gone.
  void Forget(uint8_t item);

  bool Knows(uint8_t item) const { return known_.count(item) != 0; }
  Lookup Find(uint8_t item, uint8_t instance,
              const std::vector<uint8_t>** value) const;
  // Replaces the value of an instance the tester already holds.
  Lookup Replace(uint8_t item, uint8_t instance, std::vector<uint8_t> value);

  // Every value, in the order the instances were first put.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  Entry* FindEntry(uint8_t item, uint8_t instance);

  std::set<uint8_t> known_;
  std::vector<Entry> entries_;
  std::map<std::pair<uint8_t, uint8_t>, size_t> index_;
};

}  // namespace sim
