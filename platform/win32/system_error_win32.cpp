// The system's message table text for an error code (FormatMessageA).
#include <windows.h>

#include "platform/system_error.h"

namespace platform {

std::string SystemErrorText(uint32_t code) {
  if (code == 0) return {};
  char* buffer = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return {};
  std::string text(buffer, length);
  LocalFree(buffer);
  return text;
}

}  // namespace platform
