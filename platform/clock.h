// Time as the link sees it: a pause (the settle time after a rate change)
// and the calendar time in seconds (the password scramble's start). Tests
// inject a fake so that waits cost nothing.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Seconds since 1970, as time() gives them.
  virtual int64_t CalendarSeconds() = 0;
};

// The real clock of the platform.
Clock& SystemClock();

}  // namespace platform
