/*
 * Buffers downloaded bytes for a simulated flash that empties at bytesPerSecond, using the times
 * the caller passes in. Take appends what fits and returns XOFF and progress lines. Drain moves
 * what the elapsed time allows into flashed, then returns XON and, through Finish, the closing
 * line. drainedTo_ marks how far the flash has worked and lastTaken_ when bytes last arrived.
 * NextWork tells the caller when Drain is next worth calling, and Finish zeroes taken_ and holds_
 * so the next download counts from zero.
 */
#include "sim/download_sink.h"

#include <algorithm>
#include <cstdio>

namespace sim {
namespace {

constexpr size_t kProgressStep = 1024;
constexpr auto kDrainTick = std::chrono::milliseconds(10);

// Both numbers always go to snprintf; a format with only %zu ignores the second, and text over 95
// characters is cut short.
std::string Format(const char* format, size_t a, unsigned b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

DownloadSink::DownloadSink(size_t capacity, uint32_t bytesPerSecond,
                           SimClock::duration quiet)
    : capacity_(capacity), bytesPerSecond_(bytesPerSecond), quiet_(quiet) {}

std::string DownloadSink::Take(const uint8_t* bytes, size_t count,
                               SimClock::time_point now) {
  // Bytes beyond room() are dropped, not queued, so a call on a full buffer returns an empty reply
  // and counts nothing.
  count = std::min(count, room());
  if (count == 0) return {};
  // Without this, time spent idle with an empty buffer would count as flash work and the next
  // bytes would drain in one burst.
  if (buffer_.empty()) drainedTo_ = now;  // an idle flash starts now
  buffer_.insert(buffer_.end(), bytes, bytes + count);
  lastTaken_ = now;
  std::string reply;
  // With capacity 1000, XOFF goes out once 750 bytes are held; held_ keeps it from being sent
  // again until Drain releases the sender.
  if (!held_ && buffer_.size() >= capacity_ * 3 / 4) {
    held_ = true;
    ++holds_;
    reply += kXoff;
  }
  // Each 1 KiB boundary crossed gets its own line: taken_ going from 1000 to 3100 reports 1024,
  // 2048 and 3072.
  const size_t before = taken_ / kProgressStep;
  taken_ += count;
  for (size_t step = before + 1; step <= taken_ / kProgressStep; ++step)
    reply += Format("received %zu bytes\r\n", step * kProgressStep);
  return reply;
}

std::string DownloadSink::Drain(SimClock::time_point now,
                                std::vector<uint8_t>& flashed) {
  if (now > drainedTo_ && !buffer_.empty()) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(now - drainedTo_);
    // At 9600 bytes/s, 2600 µs gives 24 bytes; drainedTo_ then moves 2500 µs, leaving 100 µs for
    // the next call.
    const size_t due = static_cast<size_t>(
        static_cast<uint64_t>(elapsed.count()) * bytesPerSecond_ / 1000000);
    const size_t count = std::min(due, buffer_.size());
    flashed.insert(flashed.end(), buffer_.begin(), buffer_.begin() + count);
    buffer_.erase(buffer_.begin(), buffer_.begin() + count);
    // Time for a part of a byte carries over to the next drain.
    drainedTo_ += std::chrono::microseconds(static_cast<uint64_t>(count) *
                                            1000000 / bytesPerSecond_);
  }
  std::string reply;
  // The low mark is lower than the high one, so with capacity 1000 XON waits until 250 bytes or
  // fewer remain.
  if (held_ && buffer_.size() <= capacity_ / 4) {
    held_ = false;
    reply += kXon;
  }
  return reply + Finish(now);
}

std::string DownloadSink::Finish(SimClock::time_point now) {
  // The closing line needs bytes taken, an empty buffer and quiet_ passed since the last Take;
  // otherwise the reply is empty and the counts stay.
  if (taken_ == 0 || !buffer_.empty() || now < lastTaken_ + quiet_) return {};
  const std::string line = Format(
      "download done: %zu bytes, sender held %u times\r\n", taken_, holds_);
  taken_ = 0;
  holds_ = 0;
  return line;
}

SimClock::time_point DownloadSink::NextWork() const {
  // While bytes wait, Drain is due one tick after the flash's mark; once empty, the end of the
  // quiet time is the next event.
  if (!buffer_.empty()) return drainedTo_ + kDrainTick;
  if (taken_ != 0) return lastTaken_ + quiet_;
  return SimClock::time_point::max();
}

}  // namespace sim
