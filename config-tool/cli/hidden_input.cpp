/*
 * Reads one line from standard input; both hidden-line readers use it.
 */
#include "config-tool/cli/hidden_input.h"

#include <cstdio>

namespace cli {

bool ReadInputLine(std::string& line) {
  line.clear();
  for (int c = std::getchar(); c != '\n'; c = std::getchar()) {
    if (c == EOF) return false;
    // Carriage returns are dropped, so CRLF line ends work.
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace cli
