/*
 * Adds one subcommand per table entry, parses, then runs the work the chosen subcommand left in
 * run. Work runs only after the whole line parsed, never in the middle of it. Help exits with
 * success and bad lines exit with usage.
 */
#include "common/cli/command_table.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace clisupport {

int RunCommandLine(CLI::App& app, const std::vector<Command>& commands,
                   int argc, char** argv, UsageReport report) {
  app.require_subcommand(1);
  // Starts empty; a subcommand's callback fills it during the parse.
  Run run;
  for (const Command& command : commands)
    command.define(*app.add_subcommand(command.name, command.description), run);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {  // --help
      app.exit(error);
      return kExitSuccess;
    }
    if (report == UsageReport::kParserText)
      app.exit(error);
    else
      std::fprintf(stderr, "%s: %s\n\n%s", app.get_name().c_str(), error.what(),
                   app.help().c_str());
    return kExitUsage;
  }
  // An empty run means no callback stored work.
  return run ? run() : kExitUsage;
}

void RunWhenChosen(CLI::App& command, Run& run, std::function<int()> work) {
  // run is captured by reference and must outlive the parse; work is copied into the callback.
  command.callback([&run, work] { run = work; });
}

}  // namespace clisupport
