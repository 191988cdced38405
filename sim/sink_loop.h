// The tester in its software update mode: it takes what the host sends
// into a DownloadSink, writes what the flash has taken to a file as it
// goes, and sends the sink's XOFF, XON and text lines back. Bytes are heard
// only while the host's line runs at the tester's rate; they are read from
// the line only as far as the buffer has room.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/download_sink.h"
#include "sim/pty_endpoint.h"
#include "sim/sim_log.h"
#include "sim/wire_clock.h"

namespace sim {

struct SinkOptions {
  std::string file;  // empty: not in this mode
  uint32_t baud = 57600;
  uint32_t bytesPerSecond = 8192;
  size_t bufferBytes = 4096;
  uint32_t quietMs = 1000;
  // The host's bytes are taken no faster than the line carries them (10
  // bits a byte at baud): the host's writes then wait as on a real line.
  bool pace = false;
};

class SinkLoop {
 public:
  // out: the open file the downloads go to.
  SinkLoop(PtyEndpoint& pty, SimLog& log, const SinkOptions& options,
           std::FILE* out);

  // Takes downloads until stop is set; 0, or 1 when the line or the file
  // fails.
  int Run(const sigset_t& waitMask, const volatile sig_atomic_t& stop);

 private:
  bool WaitAndTake(const sigset_t& waitMask);
  bool ReadAvailable();
  bool Flash();
  void Reply(const std::string& text);
  size_t LineAllows(SimClock::time_point now) const;

  PtyEndpoint& pty_;
  SimLog& log_;
  uint32_t baud_;
  std::FILE* out_;
  DownloadSink sink_;
  bool pace_;
  WireClock wire_;
};

}  // namespace sim
