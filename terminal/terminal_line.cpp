/*
 * Fills the serial line settings for the two terminal modes. SetTerminalLine writes the whole set
 * at open and hands the rate and output flow control to SetModeOnLine, so an open and a later
 * change of mode take both values from ModeBaud and the mode alike.
 */
#include "terminal/terminal_line.h"

namespace terminal {

bool IsListedBaud(uint32_t baud) {
  // The trailing 0 entry is skipped by the rate != 0 test, so a baud of 0 is never reported as
  // listed.
  for (const uint16_t rate : BaudRates)
    if (rate != 0 && rate == baud) return true;
  return false;
}

uint32_t ModeBaud(TerminalMode mode, uint32_t listedBaud) {
  // For example, ScreenCapture with a listed 9600 gives 57600; SoftwareUpdate with 9600 gives
  // 9600.
  return mode == TerminalMode::ScreenCapture ? kCaptureBaud : listedBaud;
}

void SetTerminalLine(platform::LineSettings& settings, TerminalMode mode,
                     uint32_t listedBaud) {
  settings.binary = true;
  settings.parityCheck = false;
  settings.outxCtsFlow = false;
  settings.outxDsrFlow = false;
  settings.dtrOn = true;
  settings.dsrSensitivity = false;
  settings.txContinueOnXoff = true;
  settings.inX = true;
  settings.errorChar = false;
  settings.nullStrip = false;
  settings.rtsOn = true;
  settings.abortOnError = false;
  settings.xonLim = 100;
  settings.xoffLim = 100;
  settings.byteSize = 8;
  settings.parity = 0;    // none
  settings.stopBits = 0;  // one
  settings.xonChar = 0x11;
  settings.xoffChar = 0x13;
  settings.evtChar = 0;
  SetModeOnLine(settings, mode, listedBaud);
}

void SetModeOnLine(platform::LineSettings& settings, TerminalMode mode,
                   uint32_t listedBaud) {
  settings.baudRate = ModeBaud(mode, listedBaud);
  // Only Software Update Mode lets the tester's XOFF hold our output.
  settings.outX = mode == TerminalMode::SoftwareUpdate;
}

platform::Timeouts TerminalTimeouts() {
  platform::Timeouts timeouts;
  timeouts.readInterval = kReadIntervalMs;
  return timeouts;
}

}  // namespace terminal
