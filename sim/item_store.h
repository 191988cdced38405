// The tester's items as the simulator keeps them: a table from (item,
// instance) to the value's bytes, and for each item the kind of command
// that reads and writes it. A tester rejects a get or set whose kind does
// not match the item, so the kind is part of the item, not of the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace sim {

// The get command of each kind; its set command is one more.
enum class ItemKind : uint8_t { kText = 0x20, kInteger = 0x22, kStruct = 0x26 };

constexpr size_t kMaxValueBytes = 250;

class ItemStore {
 public:
  enum class Lookup { kFound, kUnknownItem, kNoSuchInstance };

  // Declares an item with no instances yet.
  void Declare(uint8_t item, ItemKind kind);
  // Declares the item if needed and stores one instance's value. Returns
  // false (and stores nothing) for a kind that contradicts the declared one
  // or a value longer than a tester keeps.
  bool Put(uint8_t item, uint8_t instance, ItemKind kind,
           std::vector<uint8_t> value);
  // Convenience for text items: the text NUL-padded to width bytes, the way
  // the tester fills its fixed text fields.
  bool PutText(uint8_t item, uint8_t instance, const char* text, size_t width);

  bool Knows(uint8_t item) const { return kinds_.count(item) != 0; }
  ItemKind KindOf(uint8_t item) const { return kinds_.at(item); }
  Lookup Find(uint8_t item, uint8_t instance,
              const std::vector<uint8_t>** value) const;
  // Replaces the value of an existing instance.
  Lookup Replace(uint8_t item, uint8_t instance, std::vector<uint8_t> value);

 private:
  std::map<uint8_t, ItemKind> kinds_;
  std::map<std::pair<uint8_t, uint8_t>, std::vector<uint8_t>> values_;
};

}  // namespace sim
