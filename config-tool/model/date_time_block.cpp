/*
 * Packs the fields into the 7-byte block, putting the high byte of the 16-bit year first: year 300
 * gives the bytes 1 and 44.
 */
#include "config-tool/model/date_time_block.h"

namespace model {

void EncodeDateTimeBlock(const DateTimeFields& time,
                         uint8_t block[kDateTimeBlockBytes]) {
  block[0] = static_cast<uint8_t>(time.year >> 8);
  block[1] = static_cast<uint8_t>(time.year);
  block[2] = time.month;
  block[3] = time.day;
  block[4] = time.hour;
  block[5] = time.minute;
  block[6] = time.second;
}

}  // namespace model
