// The terminal's serial line: its two modes, the rate table, and the
// settings each mode runs the port with. Screen Capture Mode always runs at
// 57600 baud with output flow control off, so that 0x11 and 0x13 bytes of
// the image reach the decoder; Software Update Mode runs at the listed rate
// and lets the tester hold our output with XOFF.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/serial_port.h"

namespace terminal {

enum class TerminalMode : uint16_t {
  SoftwareUpdate = 0,
  ScreenCapture = 1,
};

// The rates offered, in list order, ended by a 0 entry.
inline constexpr uint16_t BaudRates[] = {9600, 19200, 28800, 57600, 0};
inline constexpr size_t kDefaultBaudIndex = 3;  // 57600
inline constexpr uint32_t kCaptureBaud = 57600;

// Queue sizes, and the gap between two bytes that ends a read (ms).
inline constexpr uint32_t kQueueBytes = 512;
inline constexpr uint32_t kReadIntervalMs = 10;
// The most one read takes.
inline constexpr size_t kReadChunk = 256;

// True when baud is one of BaudRates.
bool IsListedBaud(uint32_t baud);

// The rate the port runs at in mode, listedBaud being the chosen rate.
uint32_t ModeBaud(TerminalMode mode, uint32_t listedBaud);

// Writes every field the terminal sets into settings read from the driver,
// for mode; the driver's other fields stay as they were.
void SetTerminalLine(platform::LineSettings& settings, TerminalMode mode,
                     uint32_t listedBaud);

// A change of mode on an open port: only the rate and output flow control.
void SetModeOnLine(platform::LineSettings& settings, TerminalMode mode,
                   uint32_t listedBaud);

// The time-outs of every read and write: a read waits without limit for
// its first byte and returns after a gap of kReadIntervalMs or when full.
platform::Timeouts TerminalTimeouts();

}  // namespace terminal
