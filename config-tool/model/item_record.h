// ItemRecord: one configuration value in one heap block of 4 + length
// bytes, laid out exactly as in a .cfg file: item identifier, instance,
// data length (little-endian), then the data bytes as the tester sent them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace model {

class ItemRecord {
 public:
  static constexpr size_t kHeaderBytes = 4;
  static constexpr uint16_t kMaxDataBytes = 250;

  // A new block with a zeroed data part; nullptr when memory runs out or
  // length is above 250. Free it with Destroy (or hold it in ItemRecordPtr).
  static ItemRecord* Create(uint8_t item, uint8_t instance,
                            uint16_t length) noexcept;
  // The same with the data copied from data.
  static ItemRecord* Create(uint8_t item, uint8_t instance, const uint8_t* data,
                            uint16_t length) noexcept;
  static void Destroy(ItemRecord* record) noexcept;

  uint8_t item() const { return header_[0]; }
  uint8_t instance() const { return header_[1]; }
  uint16_t length() const {
    return static_cast<uint16_t>(header_[2] | header_[3] << 8);
  }
  uint8_t* data() { return header_ + kHeaderBytes; }
  const uint8_t* data() const { return header_ + kHeaderBytes; }
  // The whole block, kHeaderBytes + length() bytes, as it goes to a file.
  const uint8_t* bytes() const { return header_; }
  size_t size() const { return kHeaderBytes + length(); }

  ItemRecord(const ItemRecord&) = delete;
  ItemRecord& operator=(const ItemRecord&) = delete;

 private:
  ItemRecord() = default;
  // The first bytes of the block; the data follows in the same block.
  uint8_t header_[kHeaderBytes];
};

struct ItemRecordDeleter {
  void operator()(ItemRecord* record) const noexcept {
    ItemRecord::Destroy(record);
  }
};
using ItemRecordPtr = std::unique_ptr<ItemRecord, ItemRecordDeleter>;

}  // namespace model
