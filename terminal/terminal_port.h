// The terminal's serial port is the platform's interruptible one: a read
// and a write pending at once on the receive and download threads, ended
// at once by another thread (platform/serial_port.h). The terminal only
// reads under its interval time-outs (TerminalTimeouts), which wait in
// poll() on POSIX, so Interrupt reaches every wait.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_port.h"

namespace terminal {

using TerminalPort = platform::InterruptiblePort;

inline std::unique_ptr<TerminalPort> CreateTerminalPort() {
  return platform::CreateInterruptiblePort();
}

inline std::string TerminalDevicePath(const std::string& portName) {
  return platform::DevicePath(portName);
}

}  // namespace terminal
