#include "config-tool/model/item_row_reader.h"

#include <cstdio>
#include <new>
#include <utility>

#include "config-tool/link/frame_codec.h"
#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"
#include "config-tool/model/item_catalogue.h"
#include "config-tool/model/item_record_list.h"
#include "config-tool/model/transfer_requests.h"
#include "config-tool/model/transfer_ui.h"
#include "platform/serial_port.h"

namespace model {
namespace {

// Only the tester's own answer to this very request can end a row: a
// result of ERROR_ACCESS_DENIED means the answer arrived and was a
// refusal, while after a time-out code and data may still hold an earlier
// answer.
bool EndsRow(uint32_t result, uint8_t code, const uint8_t* data,
             uint32_t length) {
  return result == platform::kErrorAccessDenied && code == krp::kNak &&
         length == 1 &&
         (data[0] == krp::kNakUnknownItem ||
          data[0] == krp::kNakNoSuchInstance);
}

std::string TooManyValuesText(const char* itemName, uint8_t item,
                              uint8_t instance) {
  char text[320];
  std::snprintf(text, sizeof text,
                "The tester holds more values of the '%s' item than a "
                "configuration can keep.\r\n\r\nA configuration keeps at most "
                "%u values of one item; the value of instance %u.%u is one "
                "too many.",
                itemName, ItemRecordList::kMaxRecordsPerItem,
                static_cast<unsigned>(item), static_cast<unsigned>(instance));
  return text;
}

}  // namespace

std::optional<std::string> AppendItemValue(ItemRecordList& records,
                                           uint8_t item, uint8_t instance,
                                           const uint8_t* data, uint16_t length,
                                           const char* itemName) {
  ItemRecordPtr record(ItemRecord::Create(item, instance, data, length));
  if (!record) return kNoMemoryText;
  try {
    if (!records.Append(std::move(record)))
      return TooManyValuesText(itemName, item, instance);
  } catch (const std::bad_alloc&) {
    return kNoMemoryText;
  }
  return std::nullopt;
}

std::optional<std::string> ReadCatalogueRow(krp::TesterLink& link,
                                            const CatalogueEntry& row,
                                            ItemRecordList& records,
                                            TransferUi* ui) {
  // An unsigned count, so that a row read up to instance 255 ends.
  for (unsigned next = 0; next <= row.highestInstance; ++next) {
    const auto instance = static_cast<uint8_t>(next);
    if (ui != nullptr) ui->ReadingItem(row, instance, records.size());
    const std::string name = ReadRequestName(row, instance);
    uint8_t code = krp::kNak;
    uint8_t value[kReadCapacity];
    uint32_t length = 0;
    const uint32_t result = link.Transact(
        row.getCommand, row.item, instance, krp::TesterLink::kEmptyData, 0,
        code, value, sizeof value, length, name.c_str(), true);
    if (result == platform::kOk) {
      // The link never delivers more than the capacity of 250 bytes.
      auto failure =
          AppendItemValue(records, row.item, instance, value,
                          static_cast<uint16_t>(length), row.shortName);
      if (failure) return failure;
      continue;
    }
    if (EndsRow(result, code, value, length)) return std::nullopt;
    return link.messageText();
  }
  return std::nullopt;
}

}  // namespace model
