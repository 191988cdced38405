/*
 * Derives the file name of a capture's n-th image from the name of the first.
 */
#include "terminal/cli/numbered_path.h"

namespace mirandex {

std::string NumberedPath(const std::string& path, int n) {
  if (n == 1) return path;
  const size_t slash = path.find_last_of("/\\");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  // A dot before the last name's start, as in "a.d/shot", or leading it, as in "dir/.bmp", is no
  // extension, so "-2" goes at the end.
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

}  // namespace mirandex
