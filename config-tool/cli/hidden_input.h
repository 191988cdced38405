// Reading a line from the user without showing it, for the password.
#pragma once

#include <string>

namespace cli {

// Reads one line from standard input, without its line end. false at end
// of input.
bool ReadInputLine(std::string& line);

// Shows prompt on stderr and reads one line from standard input with echo
// off (the line end is not kept). false at end of input or on a failure.
bool ReadHiddenLine(const char* prompt, std::string& line);

}  // namespace cli
