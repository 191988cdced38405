/*
 * Tells the user on stderr, under the tool's prefix, and opens the port. System error codes become
 * trimmed texts. OpenPort reports steps the port refuses as warnings and a failed open as an
 * error.
 */
#include "terminal/cli/cli_output.h"

#include <cstdio>

#include "common/cli/print_failure.h"
#include "platform/system_error.h"

namespace mirandex {

void PrintMessage(const std::string& text) {
  clisupport::PrintFailure(text, "mirandex-cli: ");
}

std::string SystemText(uint32_t code) {
  std::string text = platform::SystemErrorText(code);
  // Trims trailing line ends, spaces and periods, so "Access is denied.\r\n" becomes "Access is
  // denied". A text with nothing left becomes "error 5" for code 5.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' ||
                           text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return text.empty() ? "error " + std::to_string(code) : text;
}

bool OpenPort(terminal::TerminalSession& session, const std::string& portName,
              terminal::TerminalMode mode, uint32_t baud,
              terminal::ReceiveSinks sinks) {
  const std::string path = terminal::TerminalDevicePath(portName);
  const auto warn = [](const char* message, uint32_t code) {
    PrintMessage(std::string("warning: ") + message + " (" + SystemText(code) +
                 ")");
  };
  const uint32_t error = session.Open(path, mode, baud, std::move(sinks), warn);
  if (error == 0) return true;
  PrintMessage(terminal::CantOpenText(path) + ": " + SystemText(error));
  return false;
}

// %g keeps the shortest form: 60 gives "60" and 0.5 gives "0.5", to six significant digits.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace mirandex
