// Echo off in a Windows console: the console mode without echo input.
#include <windows.h>

#include <cstdio>

#include "config-tool/cli/hidden_input.h"

namespace cli {

// The console keeps its line editing; only the echo of what is typed is
// turned off for the line.
bool ReadHiddenLine(const char* prompt, std::string& line) {
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD saved = 0;
  const bool console = GetConsoleMode(input, &saved) != 0;
  if (console) SetConsoleMode(input, saved & ~ENABLE_ECHO_INPUT);
  const bool read = ReadInputLine(line);
  if (console) {
    SetConsoleMode(input, saved);
    std::fputc('\n', stderr);  // the user's Enter was not echoed
  }
  return read;
}

}  // namespace cli
