#include "sim/item_store.h"

#include <cstring>

namespace sim {

void ItemStore::Declare(uint8_t item, ItemKind kind) {
  kinds_.emplace(item, kind);
}

bool ItemStore::Put(uint8_t item, uint8_t instance, ItemKind kind,
                    std::vector<uint8_t> value) {
  if (value.size() > kMaxValueBytes) return false;
  const auto declared = kinds_.emplace(item, kind).first;
  if (declared->second != kind) return false;
  values_[{item, instance}] = std::move(value);
  return true;
}

bool ItemStore::PutText(uint8_t item, uint8_t instance, const char* text,
                        size_t width) {
  const size_t length = std::strlen(text);
  if (length >= width) return false;  // the field keeps its NUL
  std::vector<uint8_t> value(width, 0);
  std::memcpy(value.data(), text, length);
  return Put(item, instance, ItemKind::kText, std::move(value));
}

ItemStore::Lookup ItemStore::Find(uint8_t item, uint8_t instance,
                                  const std::vector<uint8_t>** value) const {
  if (!Knows(item)) return Lookup::kUnknownItem;
  const auto found = values_.find({item, instance});
  if (found == values_.end()) return Lookup::kNoSuchInstance;
  *value = &found->second;
  return Lookup::kFound;
}

ItemStore::Lookup ItemStore::Replace(uint8_t item, uint8_t instance,
                                     std::vector<uint8_t> value) {
  if (!Knows(item)) return Lookup::kUnknownItem;
  const auto found = values_.find({item, instance});
  if (found == values_.end()) return Lookup::kNoSuchInstance;
  found->second = std::move(value);
  return Lookup::kFound;
}

}  // namespace sim
