/*
 * Wraps the platform calls for testing whether a stream is a terminal and for switching it to
 * binary mode.
 */
#include "common/cli/console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace clisupport {

#ifdef _WIN32
bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }
void SetBinary(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }
#else
bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }
// POSIX streams do no line-end translation, so there is nothing to change.
void SetBinary(std::FILE*) {}
#endif

}  // namespace clisupport
