#include <io.h>
#include <windows.h>

#include <cstdio>

#include "terminal/file_commit.h"

namespace terminal {

bool CommitToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

// The C library's rename() refuses to replace an existing file here.
bool RenameOver(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace terminal
