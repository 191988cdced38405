// The serial port on POSIX: a terminal device, termios2 for the line
// (termios2_rate.cpp), and the Win32 time-out semantics of Read and Write.
//
// Reads take one of two ways, chosen by the time-outs set:
// - the read step ("return at once with what is queued, else after the
//   first character, else empty after n x 100 ms") is what the line
//   discipline does by itself with VMIN 0 and VTIME n on a blocking
//   descriptor: one read() a step, however the characters come;
// - every other time-out (an interval between characters, totals, none)
//   waits in poll() on the non-blocking descriptor together with wake-up
//   eventfds, which Interrupt and CancelWrites signal, so that another
//   thread can end a read waiting for the tester or a write held by its
//   XOFF at once.
// Writes always wait in poll(), to keep their time-out.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>

#include "platform/posix/deadline.h"
#include "platform/posix/exclusive_line.h"
#include "platform/posix/termios2_rate.h"
#include "platform/serial_port.h"
#include "platform/system_error.h"

namespace platform {
namespace {

constexpr uint32_t kMax = Timeouts::kMaxDword;
constexpr uint32_t kTenthMs = 100;
constexpr uint32_t kMostTenths = 255;  // VTIME is one byte

// The VMIN/VTIME that give these read time-outs, if any do: a MAXDWORD
// interval with a MAXDWORD multiplier and a constant of whole tenths (the
// read step), or with no totals at all (return at once).
std::optional<ReadTiming> ReadStepTiming(const Timeouts& t) {
  if (t.readInterval != kMax) return std::nullopt;
  if (t.readTotalMultiplier == 0 && t.readTotalConstant == 0)
    return ReadTiming{0, 0};
  if (t.readTotalMultiplier != kMax) return std::nullopt;
  const uint32_t constant = t.readTotalConstant;
  if (constant == 0 || constant % kTenthMs != 0 ||
      constant / kTenthMs > kMostTenths)
    return std::nullopt;
  return ReadTiming{0, static_cast<uint8_t>(constant / kTenthMs)};
}

uint64_t TotalMs(uint32_t multiplier, size_t count, uint32_t constant) {
  return static_cast<uint64_t>(multiplier) * count + constant;
}

// What a wait in poll() ended with.
struct Wait {
  enum Kind { kReady, kTimedOut, kWoken, kFailed } kind;
  short revents = 0;  // of the port, when kReady
};

// A pseudo-terminal has no modem lines; its ioctls fail with these.
bool IgnorableModemError(int error) {
  return error == ENOTTY || error == EINVAL;
}

class PosixSerialPort final : public InterruptiblePort {
 public:
  ~PosixSerialPort() override { Close(); }

  uint32_t Open(const std::string& devicePath) override {
    Close();
    const int fd = OpenLineExclusively(devicePath);
    if (fd < 0) return FromErrno(-fd);
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int writeWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0 || writeWake < 0) {
      const int error = errno;
      if (wake >= 0) close(wake);
      if (writeWake >= 0) close(writeWake);
      CloseLine(fd);
      return FromErrno(error);
    }
    fd_ = fd;
    wake_ = wake;
    writeWake_ = writeWake;
    interrupted_.store(false);
    writesCancelled_.store(false);
    settings_ = LineSettings();
    timeouts_ = Timeouts();
    timing_ = ReadTiming();
    readStep_ = false;  // opened non-blocking
    return kOk;
  }

  bool IsOpen() const override { return fd_ >= 0; }
  uint32_t DisableEvents() override { return Checked(); }
  uint32_t SetupQueues(uint32_t, uint32_t) override { return Checked(); }
  uint32_t CreateReadEvent() override { return Checked(); }
  uint32_t CreateWriteEvent() override { return Checked(); }

  uint32_t Purge() override {
    if (!IsOpen()) return BadHandle();
    return tcflush(fd_, TCIOFLUSH) == 0 ? kOk : FromErrno(errno);
  }

  uint32_t SetTimeouts(const Timeouts& timeouts) override {
    if (!IsOpen()) return BadHandle();
    const std::optional<ReadTiming> step = ReadStepTiming(timeouts);
    const ReadTiming timing = step ? *step : ReadTiming();
    bool readStep = step.has_value();
    if (const int error = SetReadTiming(fd_, timing)) {
      // A device that is no terminal has no line discipline to wait for
      // it: poll() does the read step there.
      if (error != ENOTTY && error != EINVAL) return FromErrno(error);
      readStep = false;
    }
    if (readStep != readStep_ &&
        fcntl(fd_, F_SETFL, readStep ? 0 : O_NONBLOCK) != 0)
      return FromErrno(errno);
    timeouts_ = timeouts;
    timing_ = timing;
    readStep_ = readStep;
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
    if (int error = SetTermios2(fd_, settings, timing_))
      return FromErrno(error);
    if (uint32_t error = SetModemLine(TIOCM_DTR, settings.dtrOn)) return error;
    if (uint32_t error = SetModemLine(TIOCM_RTS, settings.rtsOn)) return error;
    settings_ = settings;
    return kOk;
  }

  uint32_t Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    *got = 0;
    if (!IsOpen()) return BadHandle();
    if (interrupted_.load()) return Aborted();
    if (capacity == 0) return kOk;
    return readStep_ ? ReadStep(buffer, capacity, got)
                     : ReadWaiting(buffer, capacity, got);
  }

  uint32_t Write(const uint8_t* buffer, size_t count,
                 size_t* written) override {
    *written = 0;
    if (!IsOpen()) return BadHandle();
    if (count == 0) return kOk;
    // The read step leaves the descriptor blocking; a write must not block
    // past its time-out.
    if (readStep_ && fcntl(fd_, F_SETFL, O_NONBLOCK) != 0)
      return FromErrno(errno);
    const uint32_t result = WriteWaiting(buffer, count, written);
    if (readStep_) fcntl(fd_, F_SETFL, 0);
    return result;
  }

  void Interrupt() override {
    interrupted_.store(true);
    Signal(wake_);
  }

  void CancelWrites() override {
    writesCancelled_.store(true);
    Signal(writeWake_);
  }

  void AllowWrites() override {
    writesCancelled_.store(false);
    if (writeWake_ < 0) return;
    uint64_t count = 0;  // reading the count makes the eventfd quiet again
    [[maybe_unused]] const ssize_t n = read(writeWake_, &count, sizeof count);
  }

  void Close() override {
    CloseLine(fd_);
    for (int* wake : {&wake_, &writeWake_}) {
      if (*wake >= 0) close(*wake);
      *wake = -1;
    }
    fd_ = -1;
  }

 private:
  static uint32_t BadHandle() { return FromErrno(EBADF); }
  static uint32_t HungUp() { return FromErrno(EIO); }
  static uint32_t Aborted() { return FromErrno(ECANCELED); }
  uint32_t Checked() const { return IsOpen() ? kOk : BadHandle(); }

  // One read() is one read step: VMIN 0 and VTIME wait for the first
  // character or the step's end. Nothing read is the step's end, or a
  // line that hung up, which also reads nothing, at once.
  uint32_t ReadStep(uint8_t* buffer, size_t capacity, size_t* got) {
    for (;;) {
      const ssize_t n = read(fd_, buffer, capacity);
      if (n > 0) {
        *got = static_cast<size_t>(n);
        return kOk;
      }
      if (n == 0) return HasHungUp() ? HungUp() : kOk;
      if (errno != EINTR) return FromErrno(errno);
    }
  }

  uint32_t ReadWaiting(uint8_t* buffer, size_t capacity, size_t* got) {
    const Timeouts& t = timeouts_;
    // "Return with what is there": an interval of MAXDWORD. With a
    // MAXDWORD multiplier and a constant, an empty queue waits up to the
    // constant for the first character.
    const bool returnWithAny = t.readInterval == kMax;
    Deadline total = Deadline::Never();
    if (returnWithAny && t.readTotalMultiplier == kMax) {
      total = Deadline::Start(t.readTotalConstant);
    } else if (returnWithAny && t.readTotalMultiplier == 0 &&
               t.readTotalConstant == 0) {
      total = Deadline::Start(0);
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
      if (interrupted_.load()) return Aborted();
      const ssize_t n = read(fd_, buffer + have, capacity - have);
      if (n > 0) {
        have += static_cast<size_t>(n);
        *got = have;
        if (have == capacity) return kOk;
        // A terminal's read takes all that is queued: wait for more.
      } else if (n == 0) {
        // End of file: the other side is gone (a pty whose master closed,
        // a device unplugged). A read minimum of 0 also reads nothing,
        // without a hang-up: wait as for EAGAIN then.
        if (HasHungUp()) return HungUp();
      } else if (errno == EINTR) {
        continue;
      } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return FromErrno(errno);
      }

      // Nothing queued now.
      if (returnAfterFirst && have > 0) return kOk;
      Deadline until = total;
      if (useInterval && have > 0) {
        until = Deadline::Earlier(until, Deadline::Start(t.readInterval));
      }
      if (until.Expired()) return kOk;
      const Wait wait = WaitFor(POLLIN, until);
      if (wait.kind == Wait::kWoken) return Aborted();
      if (wait.kind == Wait::kFailed) return FromErrno(errno);
      if (wait.kind == Wait::kTimedOut) return kOk;  // *got says how far
      // Readable, hung up or in error: the next read() tells which.
    }
  }

  // Waits for room up to the write time-out (for ever without one, as a
  // line held by XOFF needs); a time-out is a short write.
  uint32_t WriteWaiting(const uint8_t* buffer, size_t count, size_t* written) {
    const Timeouts& t = timeouts_;
    Deadline deadline = Deadline::Never();
    if (t.writeTotalMultiplier != 0 || t.writeTotalConstant != 0) {
      deadline = Deadline::Start(
          TotalMs(t.writeTotalMultiplier, count, t.writeTotalConstant));
    }
    size_t done = 0;
    for (;;) {
      if (interrupted_.load() || writesCancelled_.load()) return Aborted();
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
      // flow control).
      if (deadline.Expired()) return kOk;
      const Wait wait = WaitFor(POLLOUT, deadline, writeWake_);
      if (wait.kind == Wait::kWoken) return Aborted();
      if (wait.kind == Wait::kFailed) return FromErrno(errno);
      if (wait.kind == Wait::kTimedOut) return kOk;
      if ((wait.revents & POLLOUT) == 0 &&
          (wait.revents & (POLLHUP | POLLERR)) != 0)
        return HungUp();
    }
  }

  // The eventfd stays readable from now on: every later wait on it ends.
  static void Signal(int wake) {
    if (wake < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wake, &one, sizeof one);
  }

  // Waits for events on the port, the wake-up or otherWake (none when -1)
  // until the deadline. EINTR is retried.
  Wait WaitFor(short events, const Deadline& deadline,
               int otherWake = -1) const {
    struct pollfd entries[3] = {
        {fd_, events, 0}, {wake_, POLLIN, 0}, {otherWake, POLLIN, 0}};
    for (;;) {
      const int ready = poll(entries, 3, deadline.RemainingMs());
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return {Wait::kFailed};
      if (ready == 0) {
        if (deadline.Expired()) return {Wait::kTimedOut};
        continue;  // poll rounds; go on until the deadline really passed
      }
      if (entries[1].revents != 0 || entries[2].revents != 0)
        return {Wait::kWoken};
      if (entries[0].revents & POLLNVAL) {
        errno = EBADF;
        return {Wait::kFailed};
      }
      return {Wait::kReady, entries[0].revents};
    }
  }

  bool HasHungUp() const {
    struct pollfd entry = {fd_, POLLIN, 0};
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLHUP) != 0;
  }

  uint32_t SetModemLine(int line, bool on) {
    if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return kOk;
    if (IgnorableModemError(errno)) return kOk;
    return FromErrno(errno);
  }

  int fd_ = -1;
  int wake_ = -1;       // eventfd that Interrupt signals
  int writeWake_ = -1;  // eventfd that CancelWrites signals
  std::atomic<bool> interrupted_{false};
  std::atomic<bool> writesCancelled_{false};
  // What the last SetState applied: the fields termios has no room for
  // (binary, DSR, limits, ...) are given back as they were set.
  LineSettings settings_;
  Timeouts timeouts_;
  ReadTiming timing_;
  // The time-outs are a read step: the descriptor blocks, VMIN/VTIME wait.
  bool readStep_ = false;
};

}  // namespace

std::unique_ptr<SerialPort> CreateSerialPort() {
  return std::make_unique<PosixSerialPort>();
}

std::unique_ptr<InterruptiblePort> CreateInterruptiblePort() {
  return std::make_unique<PosixSerialPort>();
}

}  // namespace platform
