// What the commands tell the user on stderr, and opening the port with the
// terminal's texts for what went wrong.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/receiver.h"
#include "terminal/terminal_line.h"
#include "terminal/terminal_session.h"

namespace mirandex {

// "mirandex-cli: text" on stderr: errors, warnings and the closing notes.
void PrintMessage(const std::string& text);

// The system's text for code without its line end, or "error N".
std::string SystemText(uint32_t code);

// Opens portName for mode on session and starts its receive thread. A step
// the port refuses is a warning; a port that can't be opened is an error
// ("Can't open PATH: why"). True when the port is open.
bool OpenPort(terminal::TerminalSession& session, const std::string& portName,
              terminal::TerminalMode mode, uint32_t baud,
              terminal::ReceiveSinks sinks);

// Seconds as the user gave them: "0.5", "60".
std::string Seconds(double seconds);

}  // namespace mirandex
