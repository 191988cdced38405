/*
 * Tells whether stderr is a console, through the C runtime's _isatty on its descriptor.
 */
#include <io.h>

#include <cstdio>

#include "cli/terminal.h"

namespace cli {

bool ErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace cli
