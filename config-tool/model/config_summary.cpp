/*
 * Builds the summary text from the records: a date line from the 7-byte item 11 block, then the
 * identity lines from the OEM-code and text items. Each part looks up its record with Find, so a
 * missing record drops only that part. Only the date decides whether there is a summary at all.
 */
#include "config-tool/model/config_summary.h"

#include <algorithm>
#include <cstdio>

#include "config-tool/model/date_time_block.h"
#include "config-tool/model/item_catalogue.h"
#include "config-tool/model/item_record_list.h"

namespace model {
namespace {

// Reads b[0] to b[5] without checking, so it is called only for a record that
// HoldsConfigurationDate has accepted. The day b[3] prints before the month b[2]: b[3]=5 and
// b[2]=9 give "05:09".
std::string DateLine(const ItemRecord& date, const char* lineEnd) {
  const uint8_t* b = date.data();
  char line[64];
  // Day, month, year, then hour and minute; the seconds are not shown.
  std::snprintf(line, sizeof line,
                "Configuration date: %02u:%02u:%04u  %02u:%02u",
                static_cast<unsigned>(b[3]), static_cast<unsigned>(b[2]),
                static_cast<unsigned>(b[0] << 8 | b[1]),
                static_cast<unsigned>(b[4]), static_cast<unsigned>(b[5]));
  return line + std::string(lineEnd);
}

void AppendOemPart(std::string& line, const ItemRecordList& records,
                   const char* label, uint8_t instance) {
  // Only the first data byte is shown, in decimal: a byte of 7 under instance 1 appends " HW=7".
  const ItemRecord* record = records.Find(kOemCodeItem, instance);
  if (record == nullptr || record->length() == 0) return;
  line += " ";
  line += label;
  line += "=" + std::to_string(record->data()[0]);
}

void AppendTextLine(std::string& text, const ItemRecordList& records,
                    const char* label, uint8_t item, const char* lineEnd) {
  const ItemRecord* record = records.Find(item, 0);
  if (record == nullptr) return;
  const auto* data = reinterpret_cast<const char*>(record->data());
  // The text stops at the first NUL or at the record's end, whichever comes first. An empty record
  // still adds its label and lineEnd.
  const char* end = std::find(data, data + record->length(), '\0');
  text += label;
  text.append(data, end);
  text += lineEnd;
}

}  // namespace

bool HoldsConfigurationDate(const ItemRecordList& records) {
  const ItemRecord* date = records.Find(kDateTimeItem, 0);
  return date != nullptr && date->length() == kDateTimeBlockBytes;
}

std::optional<std::string> FormatConfigurationSummary(
    const ItemRecordList& records, const char* lineEnd) {
  if (!HoldsConfigurationDate(records)) return std::nullopt;
  // Find cannot return nullptr here, because HoldsConfigurationDate has just found the same
  // record.
  return DateLine(*records.Find(kDateTimeItem, 0), lineEnd) +
         FormatIdentityLines(records, lineEnd);
}

std::string FormatIdentityLines(const ItemRecordList& records,
                                const char* lineEnd) {
  // This line is always written; when no OEM code exists it reads "Tester OEM codes:" alone.
  std::string text = "Tester OEM codes:";
  AppendOemPart(text, records, "HW", kHardwareOemCodeInstance);
  AppendOemPart(text, records, "SW", kSoftwareOemCodeInstance);
  AppendOemPart(text, records, "OEM", kOemCodeInstance);
  text += lineEnd;
  AppendTextLine(text, records,
                 "Tester software version: ", kSoftwareVersionItem, lineEnd);
  AppendTextLine(text, records,
                 "Tester hardware version: ", kHardwareVersionItem, lineEnd);
  AppendTextLine(text, records, "Tester serial number: ", kSerialNumberItem,
                 lineEnd);
  return text;
}

}  // namespace model
