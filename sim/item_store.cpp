/*
 * Keeps item values in entries_ in first-put order, with index_ mapping each item and instance to
 * its position and known_ listing the items the store answers for. Put and Replace overwrite a
 * held value in place, so order is kept. Forget removes an item's entries and rebuilds index_
 * because the positions after them shift. Find and Replace tell an unknown item apart from a
 * missing instance.
 */
#include "sim/item_store.h"

#include <cstring>

#include "config-tool/model/item_catalogue.h"

namespace sim {

ItemKind KindOfItem(uint8_t item) {
  // The clock is checked before the catalogue, so it is a block whatever its row says.
  if (item == model::kDateTimeItem) return ItemKind::kStruct;
  const model::CatalogueEntry* row = model::FindCatalogueEntry(item);
  // The catalogue's get command number becomes the enum value directly.
  return row == nullptr ? ItemKind::kAny
                        : static_cast<ItemKind>(row->getCommand);
}

bool ItemStore::Put(uint8_t item, uint8_t instance,
                    std::vector<uint8_t> value) {
  if (value.size() > kMaxValueBytes) return false;
  // The item becomes known even when the instance already existed.
  known_.insert(item);
  if (Entry* held = FindEntry(item, instance)) {
    held->value = std::move(value);
    return true;
  }
  // entries_.size() before the push_back is the new entry's position.
  index_[{item, instance}] = entries_.size();
  entries_.push_back({item, instance, std::move(value)});
  return true;
}

bool ItemStore::PutText(uint8_t item, uint8_t instance, const char* text,
                        size_t width) {
  const size_t length = std::strlen(text);
  // A width of 8 takes at most 7 characters: "ABC" is stored as A, B, C and five zero bytes.
  if (length >= width) return false;  // the field keeps its NUL
  std::vector<uint8_t> value(width, 0);
  std::memcpy(value.data(), text, length);
  return Put(item, instance, std::move(value));
}

void ItemStore::Forget(uint8_t item) {
  known_.erase(item);
  std::erase_if(entries_, [item](const Entry& e) { return e.item == item; });
  // Erasing shifts later entries, so every stored position is rebuilt rather than patched.
  index_.clear();
  for (size_t i = 0; i < entries_.size(); ++i)
    index_[{entries_[i].item, entries_[i].instance}] = i;
}

ItemStore::Entry* ItemStore::FindEntry(uint8_t item, uint8_t instance) {
  const auto found = index_.find({item, instance});
  return found == index_.end() ? nullptr : &entries_[found->second];
}

ItemStore::Lookup ItemStore::Find(uint8_t item, uint8_t instance,
                                  const std::vector<uint8_t>** value) const {
  // An item declared with no instances gives kNoSuchInstance here; *value is written only for
  // kFound.
  if (!Knows(item)) return Lookup::kUnknownItem;
  const auto found = index_.find({item, instance});
  if (found == index_.end()) return Lookup::kNoSuchInstance;
  *value = &entries_[found->second].value;
  return Lookup::kFound;
}

ItemStore::Lookup ItemStore::Replace(uint8_t item, uint8_t instance,
                                     std::vector<uint8_t> value) {
  if (!Knows(item)) return Lookup::kUnknownItem;
  Entry* held = FindEntry(item, instance);
  if (held == nullptr) return Lookup::kNoSuchInstance;
  held->value = std::move(value);
  return Lookup::kFound;
}

}  // namespace sim
