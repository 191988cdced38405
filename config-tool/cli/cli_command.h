// The commands of orvantis-cli. Each one adds its options to its subcommand
// and, once chosen, leaves its work in run; main only parses and runs it.
#pragma once

#include <vector>

#include "common/cli/command_table.h"
#include "common/cli/exit_code.h"
#include "common/cli/print_failure.h"

namespace cli {

// kExitFailure: the tester or the port failed; why on stderr.
using clisupport::kExitFailure;
using clisupport::kExitSuccess;
using clisupport::kExitUsage;
// A send was stored, but some writes failed.
inline constexpr int kExitPartial = 3;

// The link's texts go to stderr as they are, with no tool name before them.
using clisupport::PrintFailure;

// probe: opens a session and prints the tester's identity.
void DefineProbe(CLI::App& subcommand, clisupport::Run& run);
// load: the tester's configuration into a .cfg file.
void DefineLoad(CLI::App& subcommand, clisupport::Run& run);
// send: groups of a .cfg file to the tester.
void DefineSend(CLI::App& subcommand, clisupport::Run& run);
// clock: the tester's clock from the PC's.
void DefineClock(CLI::App& subcommand, clisupport::Run& run);
// show: a .cfg file's summary and records.
void DefineShow(CLI::App& subcommand, clisupport::Run& run);
// ports: the machine's serial ports.
void DefinePorts(CLI::App& subcommand, clisupport::Run& run);

// The table main builds the command line from, in the order the help text
// lists it.
const std::vector<clisupport::Command>& Commands();

// Parses the command line and runs the command it names. The command's
// exit code; kExitUsage for a bad command line; kExitSuccess for --help.
int RunCommandLine(int argc, char** argv);

}  // namespace cli
