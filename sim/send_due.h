// Hands the host what the transmit queue has let leave by now: the answer
// loop and the picture loop both send this way, and say in the log when a
// frame starts and when the host takes nothing.
#pragma once

#include <string>

#include "sim/pty_endpoint.h"
#include "sim/sim_log.h"
#include "sim/transmitter.h"

namespace sim {

// what names the traffic in the log line of a host that takes nothing
// ("answer", "picture").
void SendDue(Transmitter& transmitter, PtyEndpoint& pty, SimLog& log,
             const char* what);

}  // namespace sim
