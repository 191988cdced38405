/*
 * Builds and frees ItemRecord blocks. One nothrow allocation holds the four header bytes and the
 * data, and the object is placed at the block's start. Destroy must release the block the same raw
 * way. The copying Create builds on the zeroing one, so both share the length check and the header
 * layout.
 */
#include "config-tool/model/item_record.h"

#include <cstring>
#include <new>

namespace model {

ItemRecord* ItemRecord::Create(uint8_t item, uint8_t instance,
                               uint16_t length) noexcept {
  if (length > kMaxDataBytes) return nullptr;
  void* block = ::operator new(kHeaderBytes + length, std::nothrow);
  if (block == nullptr) return nullptr;
  // Zeroing covers the data part too, so the length-only Create hands back data that reads as all
  // zeros.
  std::memset(block, 0, kHeaderBytes + length);
  ItemRecord* record = new (block) ItemRecord;
  record->header_[0] = item;
  record->header_[1] = instance;
  // The length is stored low byte first, as the file does. For example, 200 gives bytes 200 and 0;
  // with the 250 limit, the high byte is always 0.
  record->header_[2] = static_cast<uint8_t>(length);
  record->header_[3] = static_cast<uint8_t>(length >> 8);
  return record;
}

ItemRecord* ItemRecord::Create(uint8_t item, uint8_t instance,
                               const uint8_t* data, uint16_t length) noexcept {
  ItemRecord* record = Create(item, instance, length);
  // A zero length copies nothing, so data is then never read.
  if (record != nullptr && length != 0) {
    std::memcpy(record->data(), data, length);
  }
  return record;
}

void ItemRecord::Destroy(ItemRecord* record) noexcept {
  if (record == nullptr) return;
  record->~ItemRecord();
  ::operator delete(static_cast<void*>(record));
}

}  // namespace model
