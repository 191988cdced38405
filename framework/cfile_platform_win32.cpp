#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/cfile_platform.h"
#include "platform/system_error.h"

namespace afx_platform {

bool SyncToDisk(std::FILE* stream, std::string& error) {
  if (std::fflush(stream) == 0 && _commit(_fileno(stream)) == 0) return true;
  error = std::strerror(errno);
  return false;
}

bool ReplaceFileWith(const std::string& from, const std::string& to,
                     std::string& error) {
  // The C library's rename() refuses an existing target on Windows; the ANSI
  // call takes the same narrow names that fopen() was given.
  if (MoveFileExA(from.c_str(), to.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const DWORD code = GetLastError();
  error = platform::SystemErrorText(code);
  while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) {
    error.pop_back();
  }
  if (error.empty()) error = "system error " + std::to_string(code);
  return false;
}

}  // namespace afx_platform
