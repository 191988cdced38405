#include <unistd.h>

#include <cstdio>

#include "terminal/file_commit.h"

namespace terminal {

bool CommitToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

// rename() replaces the target atomically.
bool RenameOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace terminal
