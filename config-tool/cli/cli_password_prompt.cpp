/*
 * Answers the link's password request once, from the command line or from the terminal.
 */
#include "config-tool/cli/cli_password_prompt.h"

#include <cstdio>

#include "common/cli/console.h"
#include "config-tool/cli/hidden_input.h"

namespace cli {

bool CliPasswordPrompt::AskPassword(std::string& entered) {
  // It is marked before the answer is given, so every later request is cancelled.
  if (asked_) return false;
  asked_ = true;
  if (given_) {
    entered = *given_;
    return true;
  }
  if (!clisupport::IsTerminal(stdin)) return false;
  std::string typed;
  if (!ReadHiddenLine("Tester password: ", typed)) return false;
  entered = typed;
  return true;
}

}  // namespace cli
