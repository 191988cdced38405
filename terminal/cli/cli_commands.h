// The command line of mirandex-cli (CLI11): its commands and options.
#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace mirandex {

// Adds the four commands to app; parsing one stores its run in run.
void AddCommands(CLI::App& app, std::function<int()>& run);

// Parses the command line and runs the command chosen: its exit code, 0
// after --help, kExitUsage with the usage on stderr for a bad command line.
int RunCommandLine(int argc, char** argv);

}  // namespace mirandex
