/*
 * Opens a serial port and prepares it in one fixed order, reporting failed preparation steps
 * without ending the opening.
 */
#include "platform/port_opening.h"

namespace platform {

uint32_t OpenAndPrepare(SerialPort& port, const std::string& devicePath,
                        uint32_t queueBytes, const Timeouts& timeouts,
                        LineSettings& driverSettings,
                        const StepRefused& refused) {
  // Only a failed open returns early; a later failing step goes to refused, when one is given, and
  // the result is still kOk.
  if (const uint32_t error = port.Open(devicePath)) return error;
  const auto check = [&](OpeningStep step, uint32_t code) {
    if (code != kOk && refused) refused(step, code);
  };
  port.DisableEvents();
  check(OpeningStep::kQueues, port.SetupQueues(queueBytes, queueBytes));
  port.Purge();
  check(OpeningStep::kTimeouts, port.SetTimeouts(timeouts));
  check(OpeningStep::kGetState, port.GetState(driverSettings));
  return kOk;
}

}  // namespace platform
