// The host-to-tester direction of a paced line: characters cross it one
// after the other, 10 bits each at the rate they were sent at, so a block
// read from the pseudo-terminal (where it arrives at once) is heard only
// when its last character would have crossed a real line.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "sim/transmitter.h"

namespace sim {

class WireClock {
 public:
  // count characters read at now, sent at rate: when the last has crossed.
  SimClock::time_point Cross(size_t count, uint32_t rate,
                             SimClock::time_point now) {
    const std::chrono::duration<double> each(10.0 /
                                             std::max<uint32_t>(rate, 1));
    freeAt_ = std::max(freeAt_, now) +
              std::chrono::duration_cast<SimClock::duration>(
                  each * static_cast<double>(count));
    return freeAt_;
  }
  // Until then the line is still busy with what was read before.
  SimClock::time_point freeAt() const { return freeAt_; }

 private:
  SimClock::time_point freeAt_{};
};

}  // namespace sim
