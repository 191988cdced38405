// ItemRecordList: the records of one configuration in the order they were
// added (the order of a load, or of a file), with the number of records of
// each item identifier. The list owns its records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "config-tool/model/item_record.h"

namespace model {

class ItemRecordList {
 public:
  // The per-identifier counter is one byte.
  static constexpr unsigned kMaxRecordsPerItem = 255;

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const ItemRecord& operator[](size_t index) const { return *records_[index]; }
  const std::vector<ItemRecordPtr>& records() const { return records_; }
  // How many records with this identifier the list holds.
  uint8_t CountOf(uint8_t item) const { return counts_[item]; }
  // The first record with this identifier and instance, or nullptr. An
  // identifier without records is answered without a scan.
  const ItemRecord* Find(uint8_t item, uint8_t instance) const;

  // Takes record (not nullptr). Refuses it (false, the record is freed) when
  // its identifier already has 255 records. A full vector may throw
  // std::bad_alloc; the record is freed then too.
  bool Append(ItemRecordPtr record);
  void Clear();

 private:
  std::vector<ItemRecordPtr> records_;
  std::array<uint8_t, 256> counts_{};
};

}  // namespace model
