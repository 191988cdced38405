// errno onto Win32 codes, so the link reports the same codes on every
// platform, and back to strerror for the text.
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/serial_port.h"
#include "platform/system_error.h"

namespace platform {
namespace {

struct ErrnoMapping {
  int error;
  uint32_t code;
};

// The first row for a code is the errno whose text stands for it when no
// errno was seen for that code.
constexpr ErrnoMapping kErrnoMappings[] = {
    {ENOENT, kErrorFileNotFound},     {ENODEV, kErrorFileNotFound},
    {ENXIO, kErrorFileNotFound},      {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},      {EBADF, kErrorInvalidHandle},
    {EBUSY, kErrorSharingViolation},  {EINVAL, kErrorInvalidParameter},
    {ENOTTY, kErrorInvalidParameter}, {ENAMETOOLONG, kErrorFilenameTooLong},
    {ETIMEDOUT, kErrorTimeout},       {EIO, kErrorIoDevice},
    {EINTR, kErrorOperationAborted},  {ECANCELED, kErrorOperationAborted},
};

// The errno last mapped onto each code, shared by all threads.
std::mutex gMutex;
std::unordered_map<uint32_t, int> gLastErrno;

}  // namespace

uint32_t FromErrno(int error) {
  uint32_t code = kErrorGenFailure;
  for (const ErrnoMapping& row : kErrnoMappings) {
    if (row.error == error) {
      code = row.code;
      break;
    }
  }
  std::lock_guard<std::mutex> lock(gMutex);
  gLastErrno[code] = error;
  return code;
}

std::string SystemErrorText(uint32_t code) {
  if (code == kOk) return {};
  int error = 0;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    auto seen = gLastErrno.find(code);
    if (seen != gLastErrno.end()) error = seen->second;
  }
  if (error == 0) {
    for (const ErrnoMapping& row : kErrnoMappings) {
      if (row.code == code) {
        error = row.error;
        break;
      }
    }
  }
  if (error == 0) return {};
  return std::strerror(error);
}

}  // namespace platform
