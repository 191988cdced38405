#include "cli/cli_command.h"

#include <cstdio>

namespace cli {

const std::vector<CliCommand>& Commands() {
  static const std::vector<CliCommand> commands = {
      {"probe", "probe --port PORT [--password PW] [--trace]", RunProbe},
  };
  return commands;
}

void PrintUsage(const CliCommand* only) {
  std::fputs("usage:\n", stderr);
  for (const CliCommand& command : Commands()) {
    if (only == nullptr || only == &command)
      std::fprintf(stderr, "  orvantis-cli %s\n", command.synopsis);
  }
  std::fputs(
      "PORT is a device path (/dev/ttyUSB0) on Linux, a port name (COM7) on "
      "Windows.\n",
      stderr);
}

void PrintFailure(const std::string& text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    shown.push_back(text[i]);
  }
  std::fprintf(stderr, "%s\n", shown.c_str());
}

}  // namespace cli
