// The time left until a moment of the simulator's clock, as ppoll takes it;
// zero once the moment has passed.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>

#include "sim/transmitter.h"

namespace sim {

inline timespec Until(SimClock::time_point due) {
  const auto left = std::max(due - SimClock::now(), SimClock::duration::zero());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
  return {static_cast<time_t>(ns.count() / 1000000000),
          static_cast<long>(ns.count() % 1000000000)};
}

}  // namespace sim
