// The tester in its screen capture mode: instead of serving the KRP
// protocol it sends a picture of its screen every so often, in the stream
// format that the terminal decodes, at 57600 baud. A picture goes out only
// while the host's line runs at that rate (at any other a UART makes
// nothing of it), only when the one before has left the line, and only
// when the host has read that one; what the host sends is read and
// dropped.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/fault_injector.h"
#include "sim/pty_endpoint.h"
#include "sim/sim_log.h"
#include "sim/transmitter.h"

namespace sim {

inline constexpr uint32_t kScreenRate = 57600;

class ScreenLoop {
 public:
  // stream: one whole picture as it goes on the line.
  // faults shapes each picture on its way to the line.
  ScreenLoop(PtyEndpoint& pty, SimLog& log, FaultInjector& faults,
             std::vector<uint8_t> stream, SimClock::duration every, bool pace);

  // Sends until stop is set; 0, or 1 when the line fails.
  int Run(const sigset_t& waitMask, const volatile sig_atomic_t& stop);

 private:
  bool WaitAndSend(const sigset_t& waitMask);
  bool DropHostBytes();
  void StartPicture(SimClock::time_point now);
  bool HostReady();

  PtyEndpoint& pty_;
  SimLog& log_;
  FaultInjector& faults_;
  std::string stream_;
  SimClock::duration every_;
  Transmitter transmitter_;
  SimClock::time_point nextPicture_ = SimClock::now();
  unsigned picturesSent_ = 0;
  std::string lastHold_;  // why the last picture was held back, logged once
};

}  // namespace sim
