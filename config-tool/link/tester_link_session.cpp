// Sessions: find the rate the tester listens at, wake it, start a session
// (with the built-in password, then what the user types, then that text
// with its letter case swapped), confirm it at the working rate, and end
// it again.
#include <cctype>
#include <cstring>

#include "config-tool/link/crc16.h"
#include "config-tool/link/frame_codec.h"
#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"

namespace krp {
namespace {

constexpr int kSessionAttempts = 6;  // two at each probing rate
constexpr int kProbingRates = 3;
constexpr uint32_t kProbeSettleMs = 5;
constexpr uint32_t kWorkingSettleMs = 50;

constexpr size_t kSessionStartSize = 14;
constexpr size_t kPasswordFieldSize = 11;  // 10 characters and a NUL
constexpr uint8_t kScrambleStartWhenZero = 53;
constexpr uint8_t kScrambleStep = 31;

// Two XONs, then 1, 2, 3 twice: written raw before each session start.
constexpr uint8_t kWakeUp[8] = {0x11, 0x11, 0x01, 0x02, 0x03, 0x01, 0x02, 0x03};

constexpr char kDefaultPassword[] = "T72VRN%-e";

std::string SwapCase(const std::string& text) {
  std::string swapped = text;
  for (char& c : swapped) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return swapped;
}

}  // namespace

void ScramblePasswordField(uint8_t* field, uint8_t start) {
  for (size_t i = 0; i < kPasswordFieldSize; ++i) {
    const uint8_t k = static_cast<uint8_t>(start + kScrambleStep * i);
    field[i] ^= kCrcTableLow[k];
  }
}

void TesterLink::BuildSessionStartData(uint8_t* data, int baudIndex,
                                       const std::string* password) {
  std::memset(data, 0, kSessionStartSize);
  data[1] = static_cast<uint8_t>(baudIndex);
  if (password == nullptr) return;
  uint8_t start = static_cast<uint8_t>(clock_.CalendarSeconds() & 0xFF);
  if (start == 0) start = kScrambleStartWhenZero;
  data[2] = start;
  std::memcpy(data + 3, password->data(),
              std::min(password->size(), kPasswordFieldSize - 1));
  ScramblePasswordField(data + 3, start);
}

uint32_t TesterLink::OpenSession(const char* portName, int baudIndex,
                                 bool withPassword) {
  sessionOpen_ = false;
  SessionPassword password{withPassword, kDefaultSent, {}};
  platform::LineSettings dcb;
  uint32_t result = OpenPort(portName, dcb);
  if (result != platform::kOk) return result;
  for (int attempt = 0; attempt < kSessionAttempts; ++attempt) {
    result = SetBaudRate(dcb, attempt % kProbingRates, kProbeSettleMs);
    if (result != platform::kOk) break;
    switch (StartSessionAttempt(dcb, baudIndex, password, result)) {
      case AttemptOutcome::kSessionOpen:
        sessionOpen_ = true;
        return platform::kOk;
      case AttemptOutcome::kRefused:
        // messageText holds the tester's rejection of the session start.
        CloseSession();
        return platform::kErrorNotReady;
      case AttemptOutcome::kPortError:
        break;
      case AttemptOutcome::kNoAnswer:
        continue;
    }
    break;
  }
  if (result == platform::kOk || result == platform::kErrorNotReady) {
    SetMessage(
        "The tester is not responding.\r\n\r\n"
        "Check that the tester is switched on, has been\r\n"
        "placed into 'REMOTE MODE', and is connected via\r\n"
        "an RS232 cable to the correct PC comm port.");
    result = platform::kErrorNotReady;
  }
  CloseSession();
  return result;
}

// One attempt at the current probing rate: wake-up bytes, session start
// (repeated here while the password is being found), then the confirmation
// at the working rate. result carries a port's code for kPortError.
TesterLink::AttemptOutcome TesterLink::StartSessionAttempt(
    platform::LineSettings& dcb, int baudIndex, SessionPassword& password,
    uint32_t& result) {
  if (trace_ != nullptr) trace_->Sent(kWakeUp, sizeof kWakeUp);
  WritePort(kWakeUp, sizeof kWakeUp);  // a jammed port shows in the request
  uint8_t code = 0;
  uint8_t reply[1] = {};
  uint32_t replyLength = 0;
  for (;;) {
    uint8_t data[kSessionStartSize];
    const std::string sent = password.Current(kDefaultPassword);
    BuildSessionStartData(data, baudIndex, password.send ? &sent : nullptr);
    result = Transact(kSessionStart, 0, 0, data, sizeof data, code, reply,
                      sizeof reply, replyLength, "session start", false);
    if (result != platform::kOk) {
      result = platform::kErrorNotReady;
      return AttemptOutcome::kNoAnswer;
    }
    if (code == kFinalAck) break;
    if (code != kNak || replyLength < 1 || reply[0] != kNakPasswordIncorrect)
      return AttemptOutcome::kRefused;
    if (password.send && password.state == kEnteredSent) {
      password.state = kSwappedSent;  // the same text, letter case swapped
      continue;
    }
    if (!AskForPassword(password)) return AttemptOutcome::kRefused;
  }
  result = SetBaudRate(dcb, baudIndex, kWorkingSettleMs);
  if (result != platform::kOk) return AttemptOutcome::kPortError;
  result = Transact(kSessionConfirm, 0, 0, kEmptyData, 0, code, reply,
                    sizeof reply, replyLength, "session start", true);
  if (result != platform::kOk) {
    result = platform::kErrorNotReady;
    return AttemptOutcome::kNoAnswer;
  }
  return AttemptOutcome::kSessionOpen;
}

// Shows the prompt with the text entered so far. A tester that refuses a
// session started without a password asks for one too: from then on the
// entered password is sent, so that such a tester can be reached at all.
bool TesterLink::AskForPassword(SessionPassword& password) {
  if (prompt_ == nullptr) return false;
  std::string text = password.entered;
  if (!prompt_->AskPassword(text)) return false;
  if (text.size() > kMaxPassword) text.resize(kMaxPassword);
  password.entered = text;
  password.state = kEnteredSent;
  password.send = true;
  return true;
}

std::string TesterLink::SessionPassword::Current(
    const char* defaultPassword) const {
  switch (state) {
    case kEnteredSent:
      return entered;
    case kSwappedSent:
      return SwapCase(entered);
    default:
      return defaultPassword;
  }
}

uint32_t TesterLink::CloseSession() {
  uint32_t result = platform::kOk;
  if (sessionOpen_) {
    // Cleared first: a failed termination is not sent again.
    sessionOpen_ = false;
    uint8_t code = 0;
    uint8_t reply[1] = {};
    uint32_t replyLength = 0;
    result = Transact(kSessionTermination, 0, 0, kEmptyData, 0, code, reply,
                      sizeof reply, replyLength, "session termination", true);
  }
  ClosePort();
  return result;
}

}  // namespace krp
