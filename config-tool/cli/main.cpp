// orvantis-cli: the configuration tool's workflows on the command line.
#include "config-tool/cli/cli_command.h"

int main(int argc, char** argv) { return cli::RunCommandLine(argc, argv); }
