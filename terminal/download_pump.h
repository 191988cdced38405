// Sending a file to the tester, as the download thread does it: chunks of
// 256 bytes, each written whole before the next is read, paced only by the
// port's XON/XOFF output flow control. The bytes go out exactly as they
// stand in the file.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/serial_port.h"

namespace terminal {

inline constexpr size_t kDownloadChunk = 256;

// The file being sent.
class DownloadSource {
 public:
  virtual ~DownloadSource() = default;
  // Reads up to capacity bytes; *got is 0 at the end of the file. False
  // when the read fails.
  virtual bool Read(uint8_t* buffer, size_t capacity, size_t* got) = 0;
};

// The download thread's flags, shared with the thread that starts and stops
// it. The starter sets both before the thread runs; anyone who wants it
// stopped clears run and waits until the thread clears alive, which it does
// as its very last action.
struct DownloadFlags {
  std::atomic<bool> run{false};
  std::atomic<bool> alive{false};
};

enum class DownloadEnd {
  kEndOfFile,    // everything was sent
  kStopped,      // the run flag was cleared
  kReadFailed,   // the file could not be read
  kWriteFailed,  // the port refused a write (closed, device gone)
};

// Told the number of bytes sent so far after every write that sent some.
using DownloadProgress = std::function<void(uint64_t bytesSent)>;

// Sends the file while run stays set. The flag is looked at before each
// read, so a chunk in progress is finished first; a write that comes back
// short is continued with the rest of the chunk unless run has been cleared
// meanwhile, so that a line held by XOFF can't keep a stop waiting.
DownloadEnd PumpDownload(DownloadSource& file, platform::SerialPort& port,
                         const std::atomic<bool>& run,
                         const DownloadProgress& progress = {});

// The whole work of the download thread: sends the file, closes it, then
// clears flags.alive as the last thing it touches.
DownloadEnd RunDownload(std::unique_ptr<DownloadSource> file,
                        platform::SerialPort& port, DownloadFlags& flags,
                        const DownloadProgress& progress = {});

}  // namespace terminal
