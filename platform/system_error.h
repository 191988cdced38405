// The system's own text for an error code, as FormatMessageA gives it on
// Windows. On POSIX the codes are the Win32 codes that FromErrno mapped an
// errno onto, and the text is strerror of the errno behind the code.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The system's text for code, or empty when it has none (code 0 included).
std::string SystemErrorText(uint32_t code);

#ifndef _WIN32
// Maps errno onto the Win32 code the link reports, remembering the errno so
// that SystemErrorText(code) can give its text.
uint32_t FromErrno(int error);
#endif

}  // namespace platform
