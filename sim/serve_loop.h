// The simulator's main loop: waits for bytes from the host, lets the tester
// hear them only when the host's line rate is the tester's, feeds them to
// the frame receiver and writes the peer's answers back.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>

#include "sim/frame_receiver.h"
#include "sim/pty_endpoint.h"
#include "sim/sim_log.h"
#include "sim/tester_peer.h"

namespace sim {

// A UART set to another rate than its peer receives nothing it can use.
// wine cannot set 28800 on a pseudo-terminal and runs it at 38400, so a
// host at 38400 is heard as one at 28800.
bool TesterHears(uint32_t hostRate, uint32_t testerRate);

class ServeLoop {
 public:
  ServeLoop(PtyEndpoint& pty, TesterPeer& peer, SimLog& log);

  // Serves until stop is set (by a signal that waitMask lets through while
  // waiting). 0, or 1 when the line fails.
  int Run(const sigset_t& waitMask, const volatile sig_atomic_t& stop);

 private:
  bool ReadAvailable();
  void Hear(const uint8_t* bytes, size_t count);
  void Answer(const krp::RequestFrame& request);

  PtyEndpoint& pty_;
  TesterPeer& peer_;
  SimLog& log_;
  FrameReceiver receiver_;
};

}  // namespace sim
