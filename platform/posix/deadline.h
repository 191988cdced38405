// A point in monotonic time to wait until, or none (wait for ever), for
// the time-outs of the POSIX serial port's waits.
#pragma once

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>

namespace platform {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  static Deadline Never() { return Deadline(); }
  // milliseconds from now; anything beyond ~24 days counts as never.
  static Deadline Start(uint64_t milliseconds) {
    Deadline deadline;
    if (milliseconds <= static_cast<uint64_t>(INT_MAX)) {
      deadline.infinite_ = false;
      deadline.end_ = Clock::now() + std::chrono::milliseconds(milliseconds);
    }
    return deadline;
  }
  bool infinite() const { return infinite_; }
  bool Expired() const { return !infinite_ && Clock::now() >= end_; }
  // For poll(): -1 for never, else milliseconds left, rounded up.
  int RemainingMs() const {
    if (infinite_) return -1;
    const auto left = end_ - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<int64_t>(ms, INT_MAX));
  }
  // The earlier of two deadlines.
  static Deadline Earlier(const Deadline& a, const Deadline& b) {
    if (a.infinite_) return b;
    if (b.infinite_) return a;
    return a.end_ <= b.end_ ? a : b;
  }

 private:
  bool infinite_ = true;
  Clock::time_point end_{};
};

}  // namespace platform
