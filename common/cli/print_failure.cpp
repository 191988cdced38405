/*
 * Writes prefix and text as one stderr line, with the text's "\r\n" pairs made "\n".
 */
#include "common/cli/print_failure.h"

#include <cstdio>

namespace clisupport {

void PrintFailure(const std::string& text, const char* prefix) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    // "Port busy\r\n" with prefix "x: " prints "x: Port busy\n" followed by one more "\n".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    shown.push_back(text[i]);
  }
  std::fprintf(stderr, "%s%s\n", prefix, shown.c_str());
}

}  // namespace clisupport
