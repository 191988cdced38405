// The simulator's end of the cable: a pseudo-terminal whose slave side is
// reached through a symbolic link at the path the user chose, so that a
// host program opens it as it would open /dev/ttyUSB0 (or, under wine, as a
// COM port linked to it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

class PtyEndpoint {
 public:
  PtyEndpoint() = default;
  ~PtyEndpoint();
  PtyEndpoint(const PtyEndpoint&) = delete;
  PtyEndpoint& operator=(const PtyEndpoint&) = delete;

  // Creates the pair, puts the line in raw mode and links linkPath to the
  // slave. false with error() telling why.
  bool Open(const std::string& linkPath);
  // Removes the link (if it is still ours) and closes the pair.
  void Close();

  int masterFd() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }
  const std::string& error() const { return error_; }

  // The rate the host last set on its side of the line; 0 when unknown.
  uint32_t HostLineRate() const;
  // Characters sent that the host has not read yet.
  size_t HostUnread() const;
  // Reads up to capacity bytes the host sent: the count, 0 when nothing is
  // waiting, -1 when the line fails.
  long Read(uint8_t* bytes, size_t capacity);
  // Writes all of bytes; false when the line fails or the host takes
  // nothing for timeoutMs (its input queue full and never read).
  bool WriteAll(const uint8_t* bytes, size_t count, int timeoutMs);
  // WriteAll with the wait every loop of the simulator allows a host that
  // has stopped reading (2 s).
  bool Send(const std::string& text);

 private:
  bool Fail(const char* what);
  bool LinkSlave(const std::string& linkPath);

  int master_ = -1;
  // Held open so that the master never sees a hang-up between hosts.
  int slave_ = -1;
  std::string slavePath_;
  std::string linkPath_;
  std::string error_;
};

}  // namespace sim
