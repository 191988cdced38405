// What a tool tells the user on stderr: a failure, a warning or a closing
// note, one line.
#pragma once

#include <string>

namespace clisupport {

// prefix (a tool that names itself, e.g. "mirandex-cli: "), then text, then
// a line end. Windows line ends inside text ("\r\n", as the link's and the
// system's texts have them) become "\n", so that a text-mode stream does
// not double their carriage returns.
void PrintFailure(const std::string& text, const char* prefix = "");

}  // namespace clisupport
