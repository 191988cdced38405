// The commands of orvantis-cli. Each one parses its own options and runs
// to an exit code; main only picks the command by name.
#pragma once

#include <string>
#include <vector>

namespace cli {

enum ExitCode : int {
  kExitSuccess = 0,
  kExitFailure = 1,  // the tester or the port failed; the reason on stderr
  kExitUsage = 2,
};

struct CliCommand {
  const char* name;
  const char* synopsis;  // the command's usage line, after the program name
  int (*run)(const std::vector<std::string>& args);
};

// probe: opens a session and prints the tester's identity.
int RunProbe(const std::vector<std::string>& args);

// The table main dispatches on, in the order the usage text lists it.
const std::vector<CliCommand>& Commands();

// Writes the usage text of all commands (or of one) to stderr.
void PrintUsage(const CliCommand* only = nullptr);

// A text of the link, with its Windows line ends made "\n", on stderr.
void PrintFailure(const std::string& text);

}  // namespace cli
