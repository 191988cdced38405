/*
 * Opens and reconfigures the terminal's port. OpenTerminalPort leaves the open and its preparation
 * to platform::OpenAndPrepare, turning each refused step into a message, then sets the terminal
 * line and creates the read and write events. ApplyModeToPort and SetPortBaud read, change and
 * write back the driver settings through RewriteLine.
 */
#include "terminal/port_setup.h"

#include "platform/port_opening.h"

namespace terminal {

namespace {

// Reads the driver's settings, lets change alter them, applies them.
template <typename Change>
uint32_t RewriteLine(platform::SerialPort& port, Change change) {
  platform::LineSettings settings;
  // A refused read leaves nothing to change, so its code is returned without a SetState.
  if (uint32_t error = port.GetState(settings)) return error;
  change(settings);
  return port.SetState(settings);
}

void Report(const PortProblems& problems, const char* message, uint32_t code) {
  // Success codes and an empty callback report nothing, so callers can pass every step's result
  // unchecked.
  if (code != platform::kOk && problems) problems(message, code);
}

}  // namespace

std::string CantOpenText(const std::string& devicePath) {
  return "Can't open " + devicePath;
}

uint32_t OpenTerminalPort(TerminalPort& port, const std::string& devicePath,
                          TerminalMode mode, uint32_t listedBaud,
                          const PortProblems& problems) {
  platform::LineSettings settings;
  // Cleared when the driver's settings couldn't be read, so the line is left alone rather than
  // written from settings never filled.
  bool haveSettings = true;
  const uint32_t opened = platform::OpenAndPrepare(
      port, devicePath, kQueueBytes, TerminalTimeouts(), settings,
      [&](platform::OpeningStep step, uint32_t code) {
        switch (step) {
          case platform::OpeningStep::kQueues:
            return Report(problems, kQueuesRefused, code);
          case platform::OpeningStep::kTimeouts:
            return Report(problems, kTimeoutsRefused, code);
          case platform::OpeningStep::kGetState:
            haveSettings = false;
            return Report(problems, kSettingsRefused, code);
        }
      });
  // Only a failed open ends the attempt; failures after it are reported, and the function still
  // returns kOk.
  if (opened != platform::kOk) return opened;
  if (haveSettings) {
    SetTerminalLine(settings, mode, listedBaud);
    Report(problems, kSettingsRefused, port.SetState(settings));
  }
  Report(problems, kReadEventFailed, port.CreateReadEvent());
  Report(problems, kWriteEventFailed, port.CreateWriteEvent());
  return platform::kOk;
}

uint32_t ApplyModeToPort(platform::SerialPort& port, TerminalMode mode,
                         uint32_t listedBaud) {
  return RewriteLine(port, [&](platform::LineSettings& settings) {
    SetModeOnLine(settings, mode, listedBaud);
  });
}

uint32_t SetPortBaud(platform::SerialPort& port, uint32_t baud) {
  return RewriteLine(port, [&](platform::LineSettings& settings) {
    settings.baudRate = baud;
  });
}

}  // namespace terminal
