// What differs between the platforms' standard streams.
#pragma once

#include <cstdio>

namespace clisupport {

// True when the stream goes to (or, for stdin, comes from) a terminal a
// user watches: a console on Windows. Progress and prompts are for them
// only, so that logs and pipes get none of it.
bool IsTerminal(std::FILE* stream);

// Passes bytes through unchanged: no "\n" to "\r\n" on Windows.
void SetBinary(std::FILE* stream);

}  // namespace clisupport
