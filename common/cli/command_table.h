// A tool's command line as a table of subcommands (CLI11). Each entry adds
// its options to its subcommand and, once the subcommand is chosen, leaves
// the work to do in run; the work runs after the whole line is parsed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "common/cli/exit_code.h"

namespace CLI {
class App;
}

namespace clisupport {

// The chosen command's work, to its exit code.
using Run = std::function<int()>;

struct Command {
  const char* name;
  const char* description;  // one line in the tool's help
  void (*define)(CLI::App& subcommand, Run& run);
};

// How a bad command line is shown on stderr.
enum class UsageReport {
  kParserText,       // the parser's text and its "Run with --help" hint
  kToolNameAndHelp,  // "<tool name>: <the parser's text>", then the help
};

// Parses argv against app (with its description, footer and styles set by
// the tool) and one subcommand per entry of commands, in the table's order,
// and runs the chosen one. Its exit code; kExitSuccess after --help;
// kExitUsage for a bad command line.
int RunCommandLine(CLI::App& app, const std::vector<Command>& commands,
                   int argc, char** argv, UsageReport report);

// Leaves work in run once command is chosen.
void RunWhenChosen(CLI::App& command, Run& run, std::function<int()> work);

// The same for work on the command's options, which the parser fills while
// it parses and the work reads after: shared between the two.
template <typename Options>
void RunWhenChosen(CLI::App& command, Run& run,
                   std::shared_ptr<Options> options,
                   int (*work)(const Options&)) {
  RunWhenChosen(command, run, [options, work] { return work(*options); });
}

}  // namespace clisupport
