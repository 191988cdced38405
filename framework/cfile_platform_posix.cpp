/*
 * The POSIX side of the platform steps: fflush then fsync push the bytes to the disk, and rename
 * puts the new file in place. Each failure reports strerror's text.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/cfile_platform.h"

namespace afx_platform {

bool SyncToDisk(std::FILE* stream, std::string& error) {
  if (std::fflush(stream) == 0 && fsync(fileno(stream)) == 0) return true;
  error = std::strerror(errno);
  return false;
}

bool ReplaceFileWith(const std::string& from, const std::string& to,
                     std::string& error) {
  // rename() replaces an existing target atomically on POSIX systems.
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  error = std::strerror(errno);
  return false;
}

}  // namespace afx_platform
