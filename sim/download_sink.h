// The tester taking a software download: a receive buffer that its flash
// empties at a set rate. When the buffer is three quarters full the sender
// is held with XOFF, and let go with XON once it is down to a quarter. The
// tester tells how it goes: a line for every 1 KiB taken, and, once the
// line has been quiet for a while with the buffer empty, a last line for
// the download, after which the counts start again for the next one.
// Time is passed in, so that it can be tested without waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "sim/transmitter.h"

namespace sim {

inline constexpr char kXon = 0x11;
inline constexpr char kXoff = 0x13;

class DownloadSink {
 public:
  DownloadSink(size_t capacity, uint32_t bytesPerSecond,
               SimClock::duration quiet);

  // Free space in the buffer: at most this many bytes are taken.
  size_t room() const { return capacity_ - buffer_.size(); }
  bool held() const { return held_; }
  unsigned holds() const { return holds_; }

  // Takes bytes (no more than room()); returns what goes back to the
  // sender: XOFF when the buffer has reached its high mark, progress lines.
  std::string Take(const uint8_t* bytes, size_t count,
                   SimClock::time_point now);
  // Moves what the flash has written by now from the buffer to flashed;
  // returns what goes back: XON once the buffer is down to its low mark,
  // and the last line of a download that has gone quiet.
  std::string Drain(SimClock::time_point now, std::vector<uint8_t>& flashed);
  // When Drain has something to do next; max() when nothing is pending.
  SimClock::time_point NextWork() const;

 private:
  std::string Finish(SimClock::time_point now);

  size_t capacity_;
  uint32_t bytesPerSecond_;
  SimClock::duration quiet_;
  std::deque<uint8_t> buffer_;
  SimClock::time_point drainedTo_{};  // the flash has worked up to here
  SimClock::time_point lastTaken_{};
  size_t taken_ = 0;  // in this download
  unsigned holds_ = 0;
  bool held_ = false;
};

}  // namespace sim
