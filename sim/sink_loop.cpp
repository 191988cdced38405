#include "sim/sink_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "sim/serve_loop.h"
#include "sim/wait_until.h"

namespace sim {
namespace {

// With pacing, bytes are taken in small steps so that each step's wire
// time (11 ms at 57600 baud) keeps the line's pace smooth.
constexpr size_t kPacedStep = 64;

}  // namespace

SinkLoop::SinkLoop(PtyEndpoint& pty, SimLog& log, const SinkOptions& options,
                   std::FILE* out)
    : pty_(pty),
      log_(log),
      baud_(options.baud),
      out_(out),
      sink_(options.bufferBytes, options.bytesPerSecond,
            std::chrono::milliseconds(options.quietMs)),
      pace_(options.pace) {}

int SinkLoop::Run(const sigset_t& waitMask, const volatile sig_atomic_t& stop) {
  while (!stop)
    if (!WaitAndTake(waitMask)) return 1;
  return 0;
}

// A full buffer leaves the host's bytes on the line until the flash has
// made room.
bool SinkLoop::WaitAndTake(const sigset_t& waitMask) {
  const SimClock::time_point now = SimClock::now();
  const bool lineBusy = pace_ && now < wire_.freeAt();
  const short events = sink_.room() > 0 && !lineBusy ? POLLIN : 0;
  struct pollfd entry = {pty_.masterFd(), events, 0};
  SimClock::time_point due = sink_.NextWork();
  if (lineBusy) due = std::min(due, wire_.freeAt());
  const timespec timeout = Until(due);
  const bool waitForever = due == SimClock::time_point::max();
  const int ready =
      ppoll(&entry, 1, waitForever ? nullptr : &timeout, &waitMask);
  if (ready < 0 && errno == EINTR) return true;
  if (ready < 0 || (entry.revents & (POLLERR | POLLNVAL)) != 0) {
    log_.Line("line failed: %s", std::strerror(errno));
    return false;
  }
  if ((entry.revents & POLLIN) != 0 && !ReadAvailable()) return false;
  return Flash();
}

// Without pacing, as much as the buffer has room for; with it, a step of
// bytes that then keep the line busy for their wire time.
size_t SinkLoop::LineAllows(SimClock::time_point now) const {
  if (!pace_) return sink_.room();
  return now < wire_.freeAt() ? 0 : std::min(sink_.room(), kPacedStep);
}

bool SinkLoop::ReadAvailable() {
  const SimClock::time_point now = SimClock::now();
  std::vector<uint8_t> bytes(LineAllows(now));
  if (bytes.empty()) return true;
  const long n = pty_.Read(bytes.data(), bytes.size());
  if (n < 0) {
    log_.Line("line failed: %s", std::strerror(errno));
    return false;
  }
  if (pace_) wire_.Cross(static_cast<size_t>(n), baud_, now);
  const uint32_t hostRate = pty_.HostLineRate();
  if (!TesterHears(hostRate, baud_)) {
    log_.Line("not heard: %ld bytes at %u baud, tester at %u", n, hostRate,
              baud_);
    return true;
  }
  const bool wasHeld = sink_.held();
  Reply(sink_.Take(bytes.data(), static_cast<size_t>(n), SimClock::now()));
  if (!wasHeld && sink_.held())
    log_.Line("XOFF: %zu bytes free in the buffer", sink_.room());
  return true;
}

bool SinkLoop::Flash() {
  std::vector<uint8_t> flashed;
  const bool wasHeld = sink_.held();
  const std::string reply = sink_.Drain(SimClock::now(), flashed);
  if (!flashed.empty() &&
      (std::fwrite(flashed.data(), 1, flashed.size(), out_) != flashed.size() ||
       std::fflush(out_) != 0)) {
    log_.Line("cannot write the download: %s", std::strerror(errno));
    return false;
  }
  if (wasHeld && !sink_.held())
    log_.Line("XON: %zu bytes free in the buffer", sink_.room());
  Reply(reply);
  return true;
}

void SinkLoop::Reply(const std::string& text) {
  if (text.empty()) return;
  if (text.size() > 1) log_.Line("< %zu characters of text", text.size());
  if (!pty_.Send(text)) log_.Line("reply not taken by the host");
}

}  // namespace sim
