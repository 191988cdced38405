// The tester's transmit side: characters queued to leave at a given time,
// one frame after the other as a UART sends them. With pacing, each
// character leaves only when its wire time (10 bits at the rate it was
// queued at) has passed; without it, a frame leaves whole once it is due.
// Time is passed in, so that the queue can be tested without waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using SimClock = std::chrono::steady_clock;

class Transmitter {
 public:
  explicit Transmitter(bool pace) : pace_(pace) {}

  // Queues characters to start no earlier than at, behind any frame that is
  // already on the line; frames due earlier go first. label is handed back
  // when the frame starts to leave (for the trace).
  void Queue(std::string characters, SimClock::time_point at, uint32_t rate,
             std::string label = {});
  // The characters that have left by now, taken off the queue in order;
  // the labels of the frames that started meanwhile go to started.
  std::string TakeDue(SimClock::time_point now,
                      std::vector<std::string>* started = nullptr);
  // When the next character leaves; nothing when the queue is empty.
  std::optional<SimClock::time_point> NextDue() const;
  bool empty() const { return queue_.empty(); }
  // Forgets everything queued (the line is gone).
  void Clear() { queue_.clear(); }

 private:
  struct Frame {
    std::string characters;
    SimClock::time_point at;
    SimClock::duration perCharacter;
    std::string label;
    size_t sent = 0;
    std::optional<SimClock::time_point> started;
  };

  SimClock::time_point StartOf(const Frame& frame) const;

  bool pace_;
  std::vector<Frame> queue_;
  SimClock::time_point lineFreeAt_{};
};

}  // namespace sim
