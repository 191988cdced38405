// ports: the machine's serial ports, one a line, in the order the
// configuration tool offers them.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "config-tool/cli/cli_command.h"
#include "config-tool/cli/port_listing.h"

namespace cli {
namespace {

int ListPorts() {
  const std::vector<std::string> ports = ListSerialPorts();
  if (ports.empty()) std::fputs("No serial ports found.\n", stderr);
  for (const std::string& port : ports) std::puts(port.c_str());
  return kExitSuccess;
}

}  // namespace

void DefinePorts(CLI::App& command, clisupport::Run& run) {
  clisupport::RunWhenChosen(command, run, ListPorts);
}

}  // namespace cli
