// The two steps of a safe save that the C library does not offer in the
// same way everywhere: pushing a file's bytes to the disk, and putting one
// file in the place of another in a single step. One implementation for
// POSIX systems and one for Windows.
#pragma once

#include <cstdio>
#include <string>

namespace afx_platform {

// Flushes the stream and asks the system to write the file to the disk.
bool SyncToDisk(std::FILE* stream, std::string& error);

// Renames from to to, replacing an existing to, so that to is at every
// moment either the old file or the new one.
bool ReplaceFileWith(const std::string& from, const std::string& to,
                     std::string& error);

}  // namespace afx_platform
