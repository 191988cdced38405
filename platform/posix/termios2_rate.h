// Line settings through termios2 (TCGETS2/TCSETS2 with BOTHER), so that any
// rate, 28800 included, is set exactly: the one place a line's termios is
// set. This lives in its own translation
// unit because <asm/termbits.h> clashes with <termios.h>; the header carries
// no termios types, so the simulated tester can use it too.
//
// On a pseudo-terminal the master's termios requests act on the slave: the
// simulator calls GetLineRate on the MASTER to learn the rate the host set
// on the slave.
//
// All functions return 0 or an errno value (errno is left as the call set
// it as well).
#pragma once

#include <cstdint>

#include "platform/serial_port.h"

namespace platform {

// When a blocking read() of the terminal returns: VMIN and VTIME. With a
// minimum of 0 and tenths t > 0 a read returns at once with what is
// queued, else as soon as one character comes, else empty after t tenths
// of a second. (A descriptor opened O_NONBLOCK ignores both.)
struct ReadTiming {
  uint8_t minimum = 1;
  uint8_t tenths = 0;
};

// Applies settings to the terminal fd: raw mode, rate (BOTHER, input rate
// equal to output), byte size, parity (0 none, 1 odd, 2 even, 3 mark,
// 4 space), stop bits (0 one, 1 and 2 two), INPCK from parityCheck, IXON
// from outX, IXOFF from inX, CRTSCTS from outxCtsFlow, the XON/XOFF
// characters, CLOCAL|CREAD, and the read timing. Modem lines are not
// touched here. EINVAL for a byte size, parity or stop bits it cannot set.
int SetTermios2(int fd, const LineSettings& settings, ReadTiming timing);

// A raw line of 8 bits without parity, as a new pseudo-terminal is made
// for the simulated tester, leaving the rate.
int SetRawLine(int fd);

// Sets only VMIN and VTIME, leaving everything else.
int SetReadTiming(int fd, ReadTiming timing);

// Reads back what termios holds of settings: baudRate, byteSize, parity,
// stopBits, parityCheck, outX, inX, outxCtsFlow, xonChar, xoffChar. The
// other fields are left as they were.
int GetTermios2(int fd, LineSettings& settings);

// The output rate of the terminal, in baud.
int GetLineRate(int fd, uint32_t& baud);

// Sets only the rate (input and output), leaving everything else.
int SetLineRate(int fd, uint32_t baud);

}  // namespace platform
