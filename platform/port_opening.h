// Opening a serial port and preparing it, the same steps for the tester
// link and the terminal, which differ only in their queue sizes, time-outs
// and what they tell about a step that fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/serial_port.h"

namespace platform {

// The steps after the open that may fail without ending the opening.
enum class OpeningStep { kQueues, kTimeouts, kGetState };

// Told each such step that failed, with the system's code.
using StepRefused = std::function<void(OpeningStep step, uint32_t code)>;

// Opens devicePath and prepares it: no communication events, queues of
// queueBytes each way, everything pending purged, the time-outs, and the
// driver's settings read into driverSettings (left as they were when that
// fails). The open's code: when it is not 0 nothing else was tried.
uint32_t OpenAndPrepare(SerialPort& port, const std::string& devicePath,
                        uint32_t queueBytes, const Timeouts& timeouts,
                        LineSettings& driverSettings,
                        const StepRefused& refused);

}  // namespace platform
