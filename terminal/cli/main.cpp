// mirandex-cli: the terminal's jobs on the command line.
#include "terminal/cli/cli_commands.h"

int main(int argc, char** argv) { return mirandex::RunCommandLine(argc, argv); }
