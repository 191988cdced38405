/*
 * Gives the simulated tester a pseudo-terminal: this side reads and writes the master, while the
 * slave is published through a symlink for the host to open. Open runs its steps in order, and any
 * failure goes through Fail, which records the errno text and closes whatever was opened. Close
 * removes the link only while it still points at this slave, and the destructor calls Close. Read
 * and WriteAll work on a non-blocking master.
 */
#include "sim/pty_endpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/termios2_rate.h"

namespace sim {
namespace {

// A link path we created earlier and that still points at our slave.
bool LinkIsOurs(const std::string& linkPath, const std::string& slavePath) {
  char target[256];
  // readlink adds no NUL, so only the returned length of target is compared.
  const ssize_t length = readlink(linkPath.c_str(), target, sizeof target);
  return length > 0 && slavePath.compare(0, std::string::npos, target,
                                         static_cast<size_t>(length)) == 0;
}

}  // namespace

PtyEndpoint::~PtyEndpoint() { Close(); }

bool PtyEndpoint::Fail(const char* what) {
  // errno is read before Close, whose close calls may change it.
  error_ = std::string(what) + ": " + std::strerror(errno);
  Close();
  return false;
}

bool PtyEndpoint::Open(const std::string& linkPath) {
  // O_NONBLOCK makes read and write on the master return at once instead of waiting.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0) return Fail("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0)
    return Fail("unlocking the pseudo-terminal");
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) return Fail("ptsname");
  slavePath_ = name;
  // slave_ stays open here so HostUnread can query the host's side.
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return Fail(name);
  // Termios requests on either side act on the slave: a raw line until the
  // host sets its own.
  if (const int error = platform::SetRawLine(master_)) {
    // SetRawLine returns an error number; putting it in errno lets Fail report it like the system
    // calls.
    errno = error;
    return Fail("setting a raw line");
  }
  return LinkSlave(linkPath);
}

// A link left behind by an earlier run that was killed is replaced; any
// other file at the path is left alone.
bool PtyEndpoint::LinkSlave(const std::string& linkPath) {
  if (symlink(slavePath_.c_str(), linkPath.c_str()) != 0) {
    struct stat status {};
    // lstat does not follow the link, so only an existing symlink is removed and remade; a regular
    // file or directory at the path ends in Fail.
    if (errno != EEXIST || lstat(linkPath.c_str(), &status) != 0 ||
        !S_ISLNK(status.st_mode) || unlink(linkPath.c_str()) != 0 ||
        symlink(slavePath_.c_str(), linkPath.c_str()) != 0)
      return Fail(linkPath.c_str());
  }
  linkPath_ = linkPath;
  return true;
}

void PtyEndpoint::Close() {
  // Another run may have pointed the link elsewhere; only a link to this slave is removed.
  if (!linkPath_.empty() && LinkIsOurs(linkPath_, slavePath_))
    unlink(linkPath_.c_str());
  linkPath_.clear();
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  // -1 marks both closed, so a later Close, such as the destructor's after Fail, closes nothing
  // twice.
  slave_ = master_ = -1;
}

uint32_t PtyEndpoint::HostLineRate() const {
  uint32_t baud = 0;
  // 0 stands for a rate that could not be read.
  if (platform::GetLineRate(master_, baud) != 0) return 0;
  return baud;
}

size_t PtyEndpoint::HostUnread() const {
  int queued = 0;
  // Counts what was written to the master that the host has not yet read; 0 when closed or the
  // ioctl fails.
  if (slave_ < 0 || ioctl(slave_, FIONREAD, &queued) != 0) return 0;
  return static_cast<size_t>(queued);
}

long PtyEndpoint::Read(uint8_t* bytes, size_t capacity) {
  const ssize_t n = read(master_, bytes, capacity);
  if (n > 0) return static_cast<long>(n);
  // 0 means nothing to read now or an interrupted call; end of file and other errors give -1.
  return n < 0 && (errno == EAGAIN || errno == EINTR) ? 0 : -1;
}

bool PtyEndpoint::WriteAll(const uint8_t* bytes, size_t count, int timeoutMs) {
  while (count > 0) {
    const ssize_t n = write(master_, bytes, count);
    if (n > 0) {
      bytes += n;
      count -= static_cast<size_t>(n);
      continue;
    }
    // When the master is full, poll waits up to timeoutMs for room; a host that reads nothing that
    // long makes WriteAll fail, possibly after part was written.
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    struct pollfd entry = {master_, POLLOUT, 0};
    if (poll(&entry, 1, timeoutMs) <= 0) return false;
  }
  return true;
}

bool PtyEndpoint::Send(const std::string& text) {
  // A host may stop reading for up to two seconds before Send gives up.
  constexpr int kHostStallMs = 2000;
  return WriteAll(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                  kHostStallMs);
}

}  // namespace sim
