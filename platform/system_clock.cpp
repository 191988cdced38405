/*
 * Gives the program one real clock: SystemClock returns a single RealClock, built on first use,
 * whose Sleep blocks the calling thread and whose CalendarSeconds reads std::time.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

class RealClock final : public Clock {
 public:
  void Sleep(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  int64_t CalendarSeconds() override {
    return static_cast<int64_t>(std::time(nullptr));
  }
};

}  // namespace

Clock& SystemClock() {
  static RealClock clock;
  return clock;
}

}  // namespace platform
