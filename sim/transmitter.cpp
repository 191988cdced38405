/*
 * Keeps outgoing frames in a vector ordered by due time, with a frame that has started leaving
 * pinned at the front. TakeDue releases the characters due by a given time and advances each
 * frame's sent count. When a frame finishes, TakeDue records when the line becomes free. NextDue
 * tells the caller when to call TakeDue again.
 */
#include "sim/transmitter.h"

#include <algorithm>

namespace sim {
namespace {

constexpr int64_t kBitsPerCharacter = 10;  // start, 8 data, stop

// At 57600 baud a character takes 10e9 / 57600 = 173611 ns. A zero rate sends at once rather than
// dividing by zero.
SimClock::duration WireTime(uint32_t rate) {
  if (rate == 0) return SimClock::duration::zero();
  return std::chrono::duration_cast<SimClock::duration>(
      std::chrono::nanoseconds(kBitsPerCharacter * 1000000000LL / rate));
}

}  // namespace

void Transmitter::Queue(std::string characters, SimClock::time_point at,
                        uint32_t rate, std::string label) {
  Frame frame;
  frame.characters = std::move(characters);
  frame.at = at;
  frame.perCharacter = pace_ ? WireTime(rate) : SimClock::duration::zero();
  frame.label = std::move(label);
  // A frame already on the line is never overtaken.
  auto position = queue_.begin();
  // Only the front frame can have started, so skipping that one frame keeps new frames behind it.
  if (position != queue_.end() && position->started) ++position;
  // upper_bound places the frame after others due at the same time, so frames with equal times
  // keep the order they were queued in.
  position = std::upper_bound(
      position, queue_.end(), at,
      [](SimClock::time_point t, const Frame& f) { return t < f.at; });
  queue_.insert(position, std::move(frame));
}

SimClock::time_point Transmitter::StartOf(const Frame& frame) const {
  if (frame.started) return *frame.started;
  // A frame waits both for its own time and for the previous frame to finish.
  return std::max(frame.at, lineFreeAt_);
}

std::string Transmitter::TakeDue(SimClock::time_point now,
                                 std::vector<std::string>* started) {
  std::string due;
  while (!queue_.empty()) {
    Frame& head = queue_.front();
    const SimClock::time_point start = StartOf(head);
    if (now < start) break;
    if (!head.started && started != nullptr) started->push_back(head.label);
    head.started = start;
    size_t left = head.characters.size();
    if (head.perCharacter > SimClock::duration::zero())
      left = std::min<size_t>(left, (now - start) / head.perCharacter);
    due.append(head.characters, head.sent, left - head.sent);
    head.sent = left;
    if (head.sent < head.characters.size()) break;
    // The line is free when the last character's time ends. With pacing this can be later than
    // now, which delays the next frame.
    lineFreeAt_ = start + head.perCharacter * head.characters.size();
    queue_.erase(queue_.begin());
  }
  return due;
}

std::optional<SimClock::time_point> Transmitter::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  const Frame& head = queue_.front();
  // The end of the next character's wire time; without pacing this is the frame's start.
  return StartOf(head) + head.perCharacter * (head.sent + 1);
}

}  // namespace sim
