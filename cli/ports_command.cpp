// ports: the machine's serial ports, one a line, in the order the
// configuration tool offers them.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/cli_command.h"
#include "cli/serial_ports.h"

namespace cli {

void DefinePorts(CLI::App& command, int& exitCode) {
  command.callback([&exitCode] {
    const std::vector<std::string> ports = ListSerialPorts();
    if (ports.empty()) std::fputs("No serial ports found.\n", stderr);
    for (const std::string& port : ports) std::puts(port.c_str());
    exitCode = kExitSuccess;
  });
}

}  // namespace cli
