// --port, the option of every command that talks to the tester.
#pragma once

#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace clisupport {

// --port NAME, required and not empty: an empty name would only fail later,
// at the open, with nothing to say which port.
CLI::Option* AddPortOption(CLI::App& command, std::string& port,
                           const char* help);

}  // namespace clisupport
