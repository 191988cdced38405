// Opening the terminal's port and changing its line, step by step as the
// terminal does it: a failed open ends the attempt; each later step that
// fails is reported and the opening goes on with what the driver has.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/serial_port.h"
#include "terminal/terminal_line.h"
#include "terminal/terminal_port.h"

namespace terminal {

inline constexpr char kQueuesRefused[] = "Failed to set device buffer sizes!";
inline constexpr char kTimeoutsRefused[] = "Failed to set device timeouts!";
inline constexpr char kSettingsRefused[] =
    "Failed to configure port for requested settings!";
inline constexpr char kReadEventFailed[] =
    "Failed to create event for reading comms device";
inline constexpr char kWriteEventFailed[] =
    "Failed to create event for downloading data";

// "Can't open %s" filled with the device path.
std::string CantOpenText(const std::string& devicePath);

// Told each step that failed after the open: its text and the system code.
using PortProblems = std::function<void(const char* message, uint32_t code)>;

// Opens devicePath exclusively and sets it up for mode: no communication
// events, 512-byte queues, everything pending purged, the terminal's
// time-outs and line, the read and write records. 0 when the port is open
// (problems may have been reported), else the open's code and the port
// stays closed.
uint32_t OpenTerminalPort(TerminalPort& port, const std::string& devicePath,
                          TerminalMode mode, uint32_t listedBaud,
                          const PortProblems& problems);

// A change of mode on an open port: the rate and output flow control of
// the new mode, nothing else. 0 or the code of the refused step.
uint32_t ApplyModeToPort(platform::SerialPort& port, TerminalMode mode,
                         uint32_t listedBaud);

// A change of rate on an open port in Software Update Mode.
uint32_t SetPortBaud(platform::SerialPort& port, uint32_t baud);

}  // namespace terminal
