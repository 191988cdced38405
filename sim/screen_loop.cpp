/*
 * Runs the screen capture mode as one ppoll loop. Each pass waits for host bytes, a signal, or the
 * next picture or character time. It drops what the host sent, starts a picture when one is due
 * and the host is ready, and lets SendDue write what the transmitter releases.
 */
#include "sim/screen_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sim/serve_loop.h"
#include "sim/send_due.h"
#include "sim/wait_until.h"

namespace sim {
namespace {

constexpr size_t kReadChunk = 4096;

}  // namespace

ScreenLoop::ScreenLoop(PtyEndpoint& pty, SimLog& log, FaultInjector& faults,
                       std::vector<uint8_t> stream, SimClock::duration every,
                       bool pace)
    : pty_(pty),
      log_(log),
      faults_(faults),
      stream_(stream.begin(), stream.end()),
      every_(every),
      transmitter_(pace) {}

int ScreenLoop::Run(const sigset_t& waitMask,
                    const volatile sig_atomic_t& stop) {
  while (!stop)
    if (!WaitAndSend(waitMask)) return 1;
  return 0;
}

bool ScreenLoop::WaitAndSend(const sigset_t& waitMask) {
  struct pollfd entry = {pty_.masterFd(), POLLIN, 0};
  // The wait ends at the next picture time or the next character due, whichever is first.
  SimClock::time_point due = nextPicture_;
  if (const auto character = transmitter_.NextDue())
    due = std::min(due, *character);
  const timespec timeout = Until(due);
  const int ready = ppoll(&entry, 1, &timeout, &waitMask);
  // A signal let through by waitMask ends the wait; returning true lets Run look at stop again.
  if (ready < 0 && errno == EINTR) return true;
  if (ready < 0 || (entry.revents & (POLLERR | POLLNVAL)) != 0) {
    log_.Line("line failed: %s", std::strerror(errno));
    return false;
  }
  if ((entry.revents & POLLIN) != 0 && !DropHostBytes()) return false;
  const SimClock::time_point now = SimClock::now();
  if (now >= nextPicture_) {
    StartPicture(now);
    // Keeps pictures on a grid of every_. After a stall (due at 10 s, every 1 s, now 12.5 s) the
    // next is due at 12.5 s, not at 11 s with a backlog. A picture held back by HostReady still
    // moves the time on.
    nextPicture_ = std::max(nextPicture_ + every_, now);
  }
  SendDue(transmitter_, pty_, log_, "picture");
  return true;
}

bool ScreenLoop::DropHostBytes() {
  uint8_t buffer[kReadChunk];
  for (;;) {
    const long n = pty_.Read(buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      log_.Line("line failed: %s", std::strerror(errno));
      return false;
    }
    log_.Line("> %ld bytes from the host, dropped", n);
  }
}

void ScreenLoop::StartPicture(SimClock::time_point now) {
  if (!HostReady()) return;
  ++picturesSent_;
  std::string note;
  const std::string characters = faults_.ShapePicture(stream_, note);
  std::string label = "picture " + std::to_string(picturesSent_) + ", " +
                      std::to_string(stream_.size()) + " bytes";
  if (!note.empty()) label += " [fault: " + note + "]";
  // A fault may leave nothing to send: the picture is still counted and logged, but nothing is
  // queued.
  if (characters.empty()) {
    log_.Line("< %s", label.c_str());
    return;
  }
  transmitter_.Queue(characters, now, kScreenRate, label);
}

// Whether a picture can go now; when not, the reason is logged once.
bool ScreenLoop::HostReady() {
  std::string hold;
  const uint32_t hostRate = pty_.HostLineRate();
  if (!transmitter_.empty())
    hold = "the last picture is still on the line";
  else if (!TesterHears(hostRate, kScreenRate))
    hold = "host at " + std::to_string(hostRate) + " baud";
  else if (pty_.HostUnread() > 0)
    hold = "the host has not read the last picture";
  // A reason is logged only when it changes; clearing lastHold_ once a picture goes lets the same
  // reason be logged again later.
  if (hold != lastHold_ && !hold.empty())
    log_.Line("no picture: %s", hold.c_str());
  lastHold_ = hold;
  return hold.empty();
}

}  // namespace sim
