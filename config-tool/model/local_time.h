// The PC's local date and time, as the configuration date of a load and the
// clock request take it. Tests give a fixed time instead.
#pragma once

#include "config-tool/model/date_time_block.h"

namespace model {

class LocalTimeSource {
 public:
  virtual ~LocalTimeSource() = default;
  // The local date and time now: month 1 to 12, day of month 1 to 31.
  virtual DateTimeFields Now() = 0;
};

// The system's local time.
LocalTimeSource& SystemLocalTime();

}  // namespace model
