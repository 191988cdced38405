// The 7-byte date-and-time block: the payload of the clock request and, as
// item 11 instance 0, the configuration date of a loaded configuration.
#pragma once

#include <cstddef>
#include <cstdint>

namespace model {

constexpr size_t kDateTimeBlockBytes = 7;

struct DateTimeFields {
  uint16_t year;
  uint8_t month;  // 1 to 12
  uint8_t day;    // 1 to 31
  uint8_t hour;   // 0 to 23
  uint8_t minute;
  uint8_t second;
};

// Year high byte first, then month, day, hour, minute, second.
void EncodeDateTimeBlock(const DateTimeFields& time,
                         uint8_t block[kDateTimeBlockBytes]);

}  // namespace model
