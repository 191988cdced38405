// The two steps of a safe file replacement that differ between Windows and
// POSIX: getting the written bytes onto the disk, and moving a finished file
// over an existing one in one step.
#pragma once

#include <cstdio>
#include <string>

namespace terminal {

// Flushes the stream and asks the system to write its file to the disk.
bool CommitToDisk(std::FILE* file);

// Renames from to to, replacing an existing file named to.
bool RenameOver(const std::string& from, const std::string& to);

}  // namespace terminal
