// What differs between the platforms' standard streams.
#pragma once

#include <cstdio>

namespace mirandex {

// True when the stream goes to a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

// Passes bytes through unchanged: no "\n" to "\r\n" on Windows.
void SetBinary(std::FILE* stream);

}  // namespace mirandex
