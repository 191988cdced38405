// The commands of orvantis-cli. Each one adds its subcommand and options to
// the program's command line and, once they are parsed, runs to an exit
// code; main only builds the table's subcommands and parses.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

enum ExitCode : int {
  kExitSuccess = 0,
  kExitFailure = 1,  // the tester or the port failed; the reason on stderr
  kExitUsage = 2,
  kExitPartial = 3,  // a send was stored, but some writes failed
};

struct CliCommand {
  const char* name;
  const char* description;
  // Adds the command's options to its subcommand, and a callback that
  // stores the command's exit code in exitCode.
  void (*define)(CLI::App& subcommand, int& exitCode);
};

// probe: opens a session and prints the tester's identity.
void DefineProbe(CLI::App& subcommand, int& exitCode);
// load: the tester's configuration into a .cfg file.
void DefineLoad(CLI::App& subcommand, int& exitCode);
// send: groups of a .cfg file to the tester.
void DefineSend(CLI::App& subcommand, int& exitCode);
// clock: the tester's clock from the PC's.
void DefineClock(CLI::App& subcommand, int& exitCode);
// show: a .cfg file's summary and records.
void DefineShow(CLI::App& subcommand, int& exitCode);
// ports: the machine's serial ports.
void DefinePorts(CLI::App& subcommand, int& exitCode);

// The table main builds the command line from, in the order the help text
// lists it.
const std::vector<CliCommand>& Commands();

// Parses the command line and runs the command it names. The command's
// exit code; kExitUsage for a bad command line; kExitSuccess for --help.
int RunCommandLine(int argc, char** argv);

// A text of the link, with its Windows line ends made "\n", on stderr.
void PrintFailure(const std::string& text);

}  // namespace cli
