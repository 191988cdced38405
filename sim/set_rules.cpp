/*
 * Decides whether a set command's value may replace an instance's value, gives the form the value
 * is stored in, and prints a date-and-time block. The size is checked first, then the clock's
 * fields.
 */
#include "sim/set_rules.h"

#include <cstdio>
#include <string>

#include "config-tool/link/response_text.h"
#include "config-tool/model/date_time_block.h"
#include "config-tool/model/item_catalogue.h"

namespace sim {
namespace {

// Reads a block whose size CheckSetValue has already checked: bytes 0 and 1 are the year, and
// bytes 2 to 6 are month, day, hour, minute and second.
bool DateTimeInRange(const std::vector<uint8_t>& block) {
  const uint8_t month = block[2], day = block[3], hour = block[4],
                minute = block[5], second = block[6];
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 &&
         minute < 60 && second < 60;
}

}  // namespace

uint8_t CheckSetValue(uint8_t item, ItemKind kind,
                      const std::vector<uint8_t>& current,
                      const std::vector<uint8_t>& value) {
  if (value.empty() || value.size() > kMaxValueBytes)
    return krp::kNakBadDataSize;
  if (item == model::kDateTimeItem) {
    if (value.size() != model::kDateTimeBlockBytes) return krp::kNakBadDataSize;
    return DateTimeInRange(value) ? 0 : krp::kNakValueOutOfRange;
  }
  if (kind == ItemKind::kText)
    return value.size() <= current.size() ? 0 : krp::kNakBadDataSize;
  return value.size() == current.size() ? 0 : krp::kNakBadDataSize;
}

std::vector<uint8_t> StoredValue(ItemKind kind,
                                 const std::vector<uint8_t>& current,
                                 std::vector<uint8_t> value) {
  if (kind == ItemKind::kText && value.size() < current.size())
    value.resize(current.size(), 0);
  return value;
}

std::string DateTimeText(const std::vector<uint8_t>& block) {
  if (block.size() != model::kDateTimeBlockBytes) return "(not a date)";
  char text[32];
  // The year is big-endian in the first two bytes: 0x07 0xE9 gives 2025.
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u",
                block[0] << 8 | block[1], block[2], block[3], block[4],
                block[5], block[6]);
  return text;
}

}  // namespace sim
