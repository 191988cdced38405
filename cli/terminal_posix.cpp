/*
 * Tells whether stderr is a terminal: isatty on its descriptor returns 1 only then.
 */
#include <unistd.h>

#include "cli/terminal.h"

namespace cli {

bool ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace cli
