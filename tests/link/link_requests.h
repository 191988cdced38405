// Requests to the simulated tester through the configuration tool's link,
// named as the tool names them, and the checks that the native and the
// wine tests share: the same session, whichever serial backend carries it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config-tool/link/frame_codec.h"
#include "config-tool/link/password_prompt.h"
#include "config-tool/link/tester_link.h"

namespace simtest {

using Bytes = std::vector<uint8_t>;

// Answers the password prompt from a script; nothing left, or nullopt, is
// a cancel.
class ScriptedPrompt : public krp::PasswordPrompt {
 public:
  explicit ScriptedPrompt(std::vector<std::optional<std::string>> answers)
      : answers_(std::move(answers)) {}
  bool AskPassword(std::string& entered) override;
  int asked() const { return asked_; }

 private:
  std::vector<std::optional<std::string>> answers_;
  int asked_ = 0;
};

struct Reply {
  uint32_t result = 0;
  uint8_t code = 0;
  Bytes data;
};

// "get user name (instance 21.3)", "set date and time", "save system
// configuration", as the configuration tool names its requests.
std::string RequestName(uint8_t command, uint8_t item, uint8_t instance);
// One request (with a data block, so not wait mode).
Reply Request(krp::TesterLink& link, uint8_t command, uint8_t item,
              uint8_t instance, const Bytes& data = {},
              bool refusalIsFailure = true);
// Wait mode: no data, the previous request's sequence number.
Reply AwaitFinal(krp::TesterLink& link, uint8_t command);
// A text field up to its NUL.
std::string TextOf(const Bytes& value);
std::string Rejection(const std::string& requestName, const char* reason);

// The default tester's identity, read as a load reads it.
void ExpectDefaultIdentity(krp::TesterLink& link);
// The refusals a session can meet with the default tester (NAK 3 to 7),
// each with the text the user is shown.
void ExpectDefaultTesterRefusals(krp::TesterLink& link);
// A save that a tester started with --interim-acks 2 answers twice with
// an Interim ACK, the second found in wait mode, then with its Final ACK.
void ExpectSaveWithTwoInterimAcks(krp::TesterLink& link);

}  // namespace simtest
