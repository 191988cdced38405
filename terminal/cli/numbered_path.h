// Names of the bitmap files of a capture: the first image goes to the file
// given, the n-th to the same name with -n before its extension.
#pragma once

#include <string>

namespace mirandex {

// path for n = 1; "shot.bmp" gives "shot-2.bmp", "shot" gives "shot-2".
// Only the last part of the path has an extension, and a name that starts
// with its only dot (".bmp") has none.
std::string NumberedPath(const std::string& path, int n);

}  // namespace mirandex
