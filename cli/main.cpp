// orvantis-cli: the configuration tool's workflows on the command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_command.h"

int main(int argc, char** argv) {
  // With no word after the program name there is no command to look up.
  if (argc < 2) {
    cli::PrintUsage();
    return cli::kExitUsage;
  }
  for (const cli::CliCommand& command : cli::Commands()) {
    // An exact, case-sensitive match; the first table entry with that name is taken.
    if (std::strcmp(argv[1], command.name) == 0)
      return command.run(std::vector<std::string>(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "orvantis-cli: unknown command %s\n", argv[1]);
  cli::PrintUsage();
  return cli::kExitUsage;
}
