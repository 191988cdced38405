// The terminal's port on POSIX: a non-blocking terminal descriptor, termios2
// for the line (platform/posix/termios2_rate.h), and every wait a poll() on
// the descriptor together with wake-up eventfds. Interrupt signals the
// one that every wait watches, so a read waiting for the tester, or a write
// held by its XOFF, returns at once; CancelWrites signals the one that only
// writes watch.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/posix/exclusive_line.h"
#include "platform/posix/termios2_rate.h"
#include "platform/system_error.h"
#include "terminal/terminal_port.h"

namespace terminal {
namespace {

using platform::FromErrno;
using platform::kOk;

// What a wait ended with.
struct Wait {
  enum Kind { kReady, kTimedOut, kWoken, kFailed } kind;
  short revents = 0;  // of the port, when kReady
};

// A pseudo-terminal has no modem lines; its ioctls fail with these.
bool IgnorableModemError(int error) {
  return error == ENOTTY || error == EINVAL;
}

class PosixTerminalPort final : public TerminalPort {
 public:
  ~PosixTerminalPort() override { Close(); }

  uint32_t Open(const std::string& devicePath) override {
    Close();
    const int fd = platform::OpenLineExclusively(devicePath);
    if (fd < 0) return FromErrno(-fd);
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int writeWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0 || writeWake < 0) {
      const int error = errno;
      if (wake >= 0) close(wake);
      if (writeWake >= 0) close(writeWake);
      platform::CloseLine(fd);
      return FromErrno(error);
    }
    fd_ = fd;
    wake_ = wake;
    writeWake_ = writeWake;
    interrupted_.store(false);
    writesCancelled_.store(false);
    settings_ = platform::LineSettings();
    timeouts_ = platform::Timeouts();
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

  uint32_t SetTimeouts(const platform::Timeouts& timeouts) override {
    if (!IsOpen()) return BadHandle();
    const bool supported =
        timeouts.readInterval != platform::Timeouts::kMaxDword &&
        timeouts.readTotalMultiplier == 0 && timeouts.readTotalConstant == 0 &&
        timeouts.writeTotalMultiplier == 0 && timeouts.writeTotalConstant == 0;
    if (!supported) return platform::kErrorInvalidParameter;
    timeouts_ = timeouts;
    return kOk;
  }

  uint32_t GetState(platform::LineSettings& settings) override {
    if (!IsOpen()) return BadHandle();
    platform::LineSettings current = settings_;
    if (int error = platform::GetTermios2(fd_, current))
      return FromErrno(error);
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

  uint32_t SetState(const platform::LineSettings& settings) override {
    if (!IsOpen()) return BadHandle();
    if (int error = platform::SetTermios2(fd_, settings))
      return FromErrno(error);
    if (uint32_t error = SetModemLine(TIOCM_DTR, settings.dtrOn)) return error;
    if (uint32_t error = SetModemLine(TIOCM_RTS, settings.rtsOn)) return error;
    settings_ = settings;
    return kOk;
  }

  // Waits without limit for the first byte, then takes what follows until
  // the buffer is full or the line has been quiet for the read interval.
  uint32_t Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    *got = 0;
    if (!IsOpen()) return BadHandle();
    size_t have = 0;
    while (have < capacity) {
      if (interrupted_.load()) return Aborted();
      const ssize_t n = read(fd_, buffer + have, capacity - have);
      if (n > 0) {
        have += static_cast<size_t>(n);
        *got = have;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        return FromErrno(errno);
      if (n == 0 && HasHungUp()) return FromErrno(EIO);
      const bool interval = have > 0 && timeouts_.readInterval != 0;
      const Wait wait = WaitFor(
          POLLIN, interval ? static_cast<int>(timeouts_.readInterval) : -1);
      if (wait.kind == Wait::kWoken) return Aborted();
      if (wait.kind == Wait::kFailed) return FromErrno(errno);
      if (wait.kind == Wait::kTimedOut) break;
    }
    return kOk;
  }

  // Waits without limit for room, as a line held by XOFF needs.
  uint32_t Write(const uint8_t* buffer, size_t count,
                 size_t* written) override {
    *written = 0;
    if (!IsOpen()) return BadHandle();
    size_t done = 0;
    while (done < count) {
      if (interrupted_.load() || writesCancelled_.load()) return Aborted();
      const ssize_t n = write(fd_, buffer + done, count - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        *written = done;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        return FromErrno(errno);
      const Wait wait = WaitFor(POLLOUT, -1, writeWake_);
      if (wait.kind == Wait::kWoken) return Aborted();
      if (wait.kind == Wait::kFailed) return FromErrno(errno);
      if ((wait.revents & POLLOUT) == 0 &&
          (wait.revents & (POLLHUP | POLLERR)) != 0)
        return FromErrno(EIO);
    }
    return kOk;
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
    platform::CloseLine(fd_);
    for (int* wake : {&wake_, &writeWake_}) {
      if (*wake >= 0) close(*wake);
      *wake = -1;
    }
    fd_ = -1;
  }

 private:
  static uint32_t BadHandle() { return FromErrno(EBADF); }
  static uint32_t Aborted() { return FromErrno(ECANCELED); }
  uint32_t Checked() const { return IsOpen() ? kOk : BadHandle(); }

  // The eventfd stays readable from now on: every later wait on it ends.
  static void Signal(int wake) {
    if (wake < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wake, &one, sizeof one);
  }

  // Waits for events on the port, the wake-up or otherWake (none when -1),
  // timeoutMs -1 for ever.
  Wait WaitFor(short events, int timeoutMs, int otherWake = -1) const {
    struct pollfd entries[3] = {
        {fd_, events, 0}, {wake_, POLLIN, 0}, {otherWake, POLLIN, 0}};
    for (;;) {
      const int ready = poll(entries, 3, timeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return {Wait::kFailed};
      if (ready == 0) return {Wait::kTimedOut};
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
  // What the last SetState applied: the fields termios has no room for are
  // given back as they were set.
  platform::LineSettings settings_;
  platform::Timeouts timeouts_;
};

}  // namespace

std::unique_ptr<TerminalPort> CreateTerminalPort() {
  return std::make_unique<PosixTerminalPort>();
}

std::string TerminalDevicePath(const std::string& portName) { return portName; }

}  // namespace terminal
