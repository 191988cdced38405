// What the link asks of the user when the tester refuses a password: the
// Windows shell shows its password dialog, the command line asks on the
// terminal, tests answer from a script.
#pragma once

#include <string>

namespace krp {

class PasswordPrompt {
 public:
  virtual ~PasswordPrompt() = default;
  // Shows the prompt with entered as its initial text. Returns true for OK,
  // with entered replaced by what the user typed (at most 10 characters);
  // false for a cancel. The implementation restores whatever the workflow
  // showed before (the wait cursor) once the prompt is gone.
  virtual bool AskPassword(std::string& entered) = 0;
};

}  // namespace krp
