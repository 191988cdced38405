#include "config-tool/model/item_record_list.h"

#include <utility>

namespace model {

bool ItemRecordList::Append(ItemRecordPtr record) {
  uint8_t& count = counts_[record->item()];
  if (count >= kMaxRecordsPerItem) return false;
  records_.push_back(std::move(record));
  ++count;
  return true;
}

void ItemRecordList::Clear() {
  records_.clear();
  counts_.fill(0);
}

}  // namespace model
