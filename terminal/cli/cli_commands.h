// The command line of mirandex-cli (CLI11): its commands and options.
#pragma once

namespace mirandex {

// Parses the command line and runs the command chosen: its exit code, 0
// after --help, kExitUsage with the usage on stderr for a bad command line.
int RunCommandLine(int argc, char** argv);

}  // namespace mirandex
