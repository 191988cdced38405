/*
 * Builds the CLI11 command line from the command table and runs it: each entry's define adds a
 * subcommand whose callback writes the shared exitCode during the parse, which is then returned.
 * PrintFailure writes link texts to stderr with their "\r\n" ends made "\n".
 */
#include "cli/cli_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace cli {

const std::vector<CliCommand>& Commands() {
  // A function-local static, built once on first call, in the order the help lists the commands.
  static const std::vector<CliCommand> commands = {
      {"probe", "Start a session and show the tester's identity", DefineProbe},
      {"load", "Read the tester's configuration into a .cfg file", DefineLoad},
      {"show", "Show the summary and the records of a .cfg file", DefineShow},
      {"send", "Send groups of a .cfg file to the tester and store them",
       DefineSend},
      {"clock", "Set the tester's date and time from the PC's clock",
       DefineClock},
      {"ports", "List the serial ports of this machine", DefinePorts},
  };
  return commands;
}

int RunCommandLine(int argc, char** argv) {
  CLI::App app(
      "The tester's configuration workflows on the command line.\n"
      "PORT is a device path (/dev/ttyUSB0) on Linux, a port name "
      "(COM7) on Windows.",
      "orvantis-cli");
  // A command line without a subcommand is a parse error.
  app.require_subcommand(1);
  // A file name such as /tmp/site.cfg (a path through wine's drive Z:) is
  // a file, not a Windows-style option; subcommands inherit this.
  app.allow_windows_style_options(false);
  // Callbacks hold a reference to this, so it must live until the parse has finished; it stays
  // kExitSuccess if no callback sets it.
  int exitCode = kExitSuccess;
  for (const CliCommand& command : Commands())
    command.define(*app.add_subcommand(command.name, command.description),
                   exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // app.exit prints the help or the error text; its code 0 means --help was asked for.
    const int parseCode = app.exit(error);
    return parseCode == 0 ? kExitSuccess : kExitUsage;
  }
  return exitCode;
}

void PrintFailure(const std::string& text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a "\r" followed by "\n" is dropped; a lone "\r" is kept, so "A\r\nB" prints as "A\nB".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    shown.push_back(text[i]);
  }
  std::fprintf(stderr, "%s\n", shown.c_str());
}

}  // namespace cli
