// The serial port on POSIX: a terminal device opened non-blocking, termios2
// for the line (termios2_rate.cpp), and poll() with a monotonic deadline
// for the Win32 time-out semantics of Read and Write.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include "platform/posix/exclusive_line.h"
#include "platform/posix/termios2_rate.h"
#include "platform/serial_port.h"
#include "platform/system_error.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A point in monotonic time to wait until, or none (wait for ever).
class Deadline {
 public:
  static Deadline Never() { return Deadline(); }
  // milliseconds from now; anything beyond ~24 days counts as never.
  static Deadline Start(uint64_t milliseconds) {
    Deadline deadline;
    if (milliseconds <= static_cast<uint64_t>(INT_MAX)) {
      deadline.infinite_ = false;
      deadline.end_ =
          SteadyClock::now() + std::chrono::milliseconds(milliseconds);
    }
    return deadline;
  }
  bool infinite() const { return infinite_; }
  bool Expired() const { return !infinite_ && SteadyClock::now() >= end_; }
  // For poll(): -1 for never, else milliseconds left, rounded up.
  int RemainingMs() const {
    if (infinite_) return -1;
    const auto left = end_ - SteadyClock::now();
    if (left <= SteadyClock::duration::zero()) return 0;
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
  SteadyClock::time_point end_{};
};

// Waits for events on fd until the deadline. Returns 0 on time-out, > 0
// with the revents, or -1 with errno. EINTR is retried.
int WaitFor(int fd, short events, const Deadline& deadline) {
  for (;;) {
    struct pollfd entry {};
    entry.fd = fd;
    entry.events = events;
    const int ready = poll(&entry, 1, deadline.RemainingMs());
    if (ready > 0) {
      if (entry.revents & POLLNVAL) {
        errno = EBADF;
        return -1;
      }
      return entry.revents;
    }
    if (ready == 0) {
      if (deadline.Expired()) return 0;
      continue;  // poll rounds; go on until the deadline really passed
    }
    if (errno != EINTR) return -1;
  }
}

uint64_t TotalMs(uint32_t multiplier, size_t count, uint32_t constant) {
  return static_cast<uint64_t>(multiplier) * count + constant;
}

class PosixSerialPort final : public SerialPort {
 public:
  ~PosixSerialPort() override { Close(); }

  uint32_t Open(const std::string& devicePath) override {
    Close();
    const int fd = OpenLineExclusively(devicePath);
    if (fd < 0) return FromErrno(-fd);
    fd_ = fd;
    settings_ = LineSettings();
    timeouts_ = Timeouts();
    return kOk;
  }

  bool IsOpen() const override { return fd_ >= 0; }

  uint32_t DisableEvents() override { return IsOpen() ? kOk : BadHandle(); }

  uint32_t SetupQueues(uint32_t, uint32_t) override {
    return IsOpen() ? kOk : BadHandle();
  }

  uint32_t Purge() override {
    if (!IsOpen()) return BadHandle();
    if (tcflush(fd_, TCIOFLUSH) != 0) return FromErrno(errno);
    return kOk;
  }

  uint32_t SetTimeouts(const Timeouts& timeouts) override {
    if (!IsOpen()) return BadHandle();
    timeouts_ = timeouts;
    return kOk;
  }

  uint32_t GetState(LineSettings& settings) override {
    if (!IsOpen()) return BadHandle();
    LineSettings current = settings_;
    if (int error = GetTermios2(fd_, current)) return FromErrno(error);
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) == 0) {
      current.dtrOn = (lines & TIOCM_DTR) != 0;
      current.rtsOn = (lines & TIOCM_RTS) != 0;
    } else if (!IgnorableModemError(errno)) {
      return FromErrno(errno);
    }
    settings = current;
    return kOk;
  }

  uint32_t SetState(const LineSettings& settings) override {
    if (!IsOpen()) return BadHandle();
    if (int error = SetTermios2(fd_, settings)) return FromErrno(error);
    if (uint32_t error = SetModemLine(TIOCM_DTR, settings.dtrOn)) return error;
    if (uint32_t error = SetModemLine(TIOCM_RTS, settings.rtsOn)) return error;
    settings_ = settings;
    return kOk;
  }

  uint32_t Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    *got = 0;
    if (!IsOpen()) return BadHandle();
    if (capacity == 0) return kOk;

    const Timeouts& t = timeouts_;
    constexpr uint32_t kMax = Timeouts::kMaxDword;
    // "Return with what is there": an interval of MAXDWORD. With both
    // totals 0 that is all; with a MAXDWORD multiplier and a constant, an
    // empty queue waits up to the constant for the first character.
    const bool returnWithAny = t.readInterval == kMax;
    Deadline total = Deadline::Never();
    if (returnWithAny && t.readTotalMultiplier == 0 &&
        t.readTotalConstant == 0) {
      total = Deadline::Start(0);
    } else if (returnWithAny && t.readTotalMultiplier == kMax) {
      total = Deadline::Start(t.readTotalConstant);
    } else if (t.readTotalMultiplier != 0 || t.readTotalConstant != 0) {
      total = Deadline::Start(
          TotalMs(t.readTotalMultiplier, capacity, t.readTotalConstant));
    }
    // Interval time-out: between characters, once the first has come.
    const bool useInterval = t.readInterval != 0 && !returnWithAny;
    // With no time-out at all a read blocks until at least one character
    // has come, and returns with what is there then.
    const bool returnAfterFirst =
        returnWithAny || (!useInterval && total.infinite());

    size_t have = 0;
    for (;;) {
      const ssize_t n = read(fd_, buffer + have, capacity - have);
      if (n > 0) {
        have += static_cast<size_t>(n);
        *got = have;
        if (have == capacity) return kOk;
        continue;  // take whatever else is queued already
      }
      if (n == 0) {
        // End of file: the other side is gone (a pty whose master closed, a
        // device unplugged). A read minimum of 0 (VMIN, before SetState)
        // also reads nothing, without a hang-up: wait as for EAGAIN then.
        if (HasHungUp()) return HungUp();
      } else if (errno == EINTR) {
        continue;
      } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return FromErrno(errno);
      }

      // Nothing queued now.
      if (returnAfterFirst && have > 0) return kOk;
      Deadline wait = total;
      if (useInterval && have > 0) {
        wait = Deadline::Earlier(wait, Deadline::Start(t.readInterval));
      }
      if (wait.Expired()) return kOk;
      const int ready = WaitFor(fd_, POLLIN, wait);
      if (ready < 0) return FromErrno(errno);
      if (ready == 0) return kOk;  // time-out: *got says how far it got
      // Readable, hung up or in error: the next read() tells which.
    }
  }

  uint32_t Write(const uint8_t* buffer, size_t count,
                 size_t* written) override {
    *written = 0;
    if (!IsOpen()) return BadHandle();
    if (count == 0) return kOk;
    const Timeouts& t = timeouts_;
    Deadline deadline = Deadline::Never();
    if (t.writeTotalMultiplier != 0 || t.writeTotalConstant != 0) {
      deadline = Deadline::Start(
          TotalMs(t.writeTotalMultiplier, count, t.writeTotalConstant));
    }
    size_t done = 0;
    for (;;) {
      const ssize_t n = write(fd_, buffer + done, count - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        *written = done;
        if (done == count) return kOk;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        return FromErrno(errno);
      }
      // The line takes nothing more now (full queue, or held by XOFF or
      // flow control): wait for room until the write time-out.
      if (deadline.Expired()) return kOk;  // short write
      const int ready = WaitFor(fd_, POLLOUT, deadline);
      if (ready < 0) return FromErrno(errno);
      if (ready == 0) return kOk;  // short write
      if ((ready & POLLOUT) == 0 && (ready & (POLLHUP | POLLERR)) != 0) {
        return HungUp();
      }
    }
  }

  void Close() override {
    if (fd_ < 0) return;
    CloseLine(fd_);
    fd_ = -1;
  }

 private:
  static uint32_t BadHandle() { return FromErrno(EBADF); }
  static uint32_t HungUp() { return FromErrno(EIO); }

  bool HasHungUp() const {
    struct pollfd entry {};
    entry.fd = fd_;
    entry.events = POLLIN;
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLHUP) != 0;
  }

  // A pseudo-terminal has no modem lines; its ioctls fail with these.
  static bool IgnorableModemError(int error) {
    return error == ENOTTY || error == EINVAL;
  }

  uint32_t SetModemLine(int line, bool on) {
    if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return kOk;
    if (IgnorableModemError(errno)) return kOk;
    return FromErrno(errno);
  }

  int fd_ = -1;
  // What the last SetState applied: the fields termios has no room for
  // (binary, DSR, limits, ...) are given back as they were set.
  LineSettings settings_;
  Timeouts timeouts_;
};

}  // namespace

std::unique_ptr<SerialPort> CreateSerialPort() {
  return std::make_unique<PosixSerialPort>();
}

}  // namespace platform
