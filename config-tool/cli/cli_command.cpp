#include "config-tool/cli/cli_command.h"

#include <CLI/CLI.hpp>

namespace cli {

const std::vector<clisupport::Command>& Commands() {
  static const std::vector<clisupport::Command> commands = {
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
  // A file name such as /tmp/site.cfg (a path through wine's drive Z:) is
  // a file, not a Windows-style option; subcommands inherit this.
  app.allow_windows_style_options(false);
  return clisupport::RunCommandLine(app, Commands(), argc, argv,
                                    clisupport::UsageReport::kParserText);
}

}  // namespace cli
