// The simulator's main loop: waits for bytes from the host and for the
// moment the next answer is due. It lets the tester hear the bytes only
// when the host's line rate is the tester's, feeds them to the frame
// receiver, hands each request to the peer, shapes the answers with the
// line's faults and delays, and sends them through the transmitter. When
// the line is cut (--hangup-after) it waits only for the stop signal.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "sim/fault_injector.h"
#include "sim/frame_receiver.h"
#include "sim/pty_endpoint.h"
#include "sim/sim_log.h"
#include "sim/tester_peer.h"
#include "sim/transmitter.h"
#include "sim/wire_clock.h"

namespace sim {

// A UART set to another rate than its peer receives nothing it can use.
// wine cannot set 28800 on a pseudo-terminal and runs it at 38400, so a
// host at 38400 is heard as one at 28800.
bool TesterHears(uint32_t hostRate, uint32_t testerRate);

struct LineOptions {
  // Characters leave at the line's rate, and the host's are heard only
  // once their own wire time has passed.
  bool pace = false;
  uint32_t turnaroundMs = 0;  // before each answer
};

class ServeLoop {
 public:
  ServeLoop(PtyEndpoint& pty, TesterPeer& peer, FaultInjector& faults,
            SimLog& log, LineOptions line);

  // Serves until stop is set (by a signal that waitMask lets through while
  // waiting). 0, or 1 when the line fails.
  int Run(const sigset_t& waitMask, const volatile sig_atomic_t& stop);

 private:
  bool WaitAndServe(const sigset_t& waitMask);
  bool ReadAvailable();
  void Arrive(const uint8_t* bytes, size_t count, SimClock::time_point now);
  void HearDue(SimClock::time_point now);
  void Hear(const uint8_t* bytes, size_t count, uint32_t hostRate);
  void Answer(const krp::RequestFrame& request);
  void Send(const krp::ResponseFrame& frame, SimClock::time_point at,
            uint32_t rate);
  void HangUp();

  PtyEndpoint& pty_;
  TesterPeer& peer_;
  FaultInjector& faults_;
  SimLog& log_;
  LineOptions line_;
  FrameReceiver receiver_;
  Transmitter transmitter_;
  // With pacing: bytes read from the host, each block heard once its last
  // character has crossed the line at the rate the host sent it at.
  struct Inbound {
    SimClock::time_point heardAt;
    uint32_t hostRate;
    std::vector<uint8_t> bytes;
  };
  std::deque<Inbound> inbound_;
  WireClock wire_;
  SimClock::time_point start_ = SimClock::now();
  uint32_t framesHeard_ = 0;
  bool hangupPending_ = false;
  int unreadPolls_ = 0;
  bool hungUp_ = false;
};

}  // namespace sim
