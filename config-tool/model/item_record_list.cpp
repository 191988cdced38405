/*
 * Keeps records in append order as owning pointers, alongside a per-identifier count. Append
 * raises the count, Find reads it to skip scans, and Clear resets it together with the vector.
 */
#include "config-tool/model/item_record_list.h"

#include <utility>

namespace model {

bool ItemRecordList::Append(ItemRecordPtr record) {
  // The count rises only after push_back succeeds, so a throwing push leaves counts_ matching
  // records_.
  uint8_t& count = counts_[record->item()];
  if (count >= kMaxRecordsPerItem) return false;
  records_.push_back(std::move(record));
  ++count;
  return true;
}

const ItemRecord* ItemRecordList::Find(uint8_t item, uint8_t instance) const {
  if (counts_[item] == 0) return nullptr;
  for (const ItemRecordPtr& record : records_) {
    if (record->item() == item && record->instance() == instance)
      return record.get();
  }
  return nullptr;
}

void ItemRecordList::Clear() {
  records_.clear();
  counts_.fill(0);
}

}  // namespace model
