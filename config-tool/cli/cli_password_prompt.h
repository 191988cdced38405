// The password prompt of the command line. The link asks for a password
// when the tester refuses its built-in one: the first time it gets the
// --password of the command line, or, without one, what the user types at
// the terminal. The link already retries that text with its letter case
// swapped, so a second request means the password is wrong; it is answered
// with a cancel rather than asking for ever.
#pragma once

#include <optional>
#include <string>

#include "config-tool/link/password_prompt.h"

namespace cli {

class CliPasswordPrompt : public krp::PasswordPrompt {
 public:
  explicit CliPasswordPrompt(std::optional<std::string> given)
      : given_(std::move(given)) {}

  bool AskPassword(std::string& entered) override;

 private:
  std::optional<std::string> given_;
  bool asked_ = false;
};

}  // namespace cli
