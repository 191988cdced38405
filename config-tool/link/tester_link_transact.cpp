// One request carried to the tester: sent up to three times, each followed
// by a short wait for the answer with the request's own sequence number; or,
// after an Interim ACK, wait mode: a long listen with a reminder every ten
// seconds.
#include "config-tool/link/frame_codec.h"
#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"
#include "platform/system_error.h"

namespace krp {
namespace {

struct TransactMode {
  int tries;
  uint32_t firstWait;
};

constexpr TransactMode kOrdinary = {3, 200};
constexpr TransactMode kWaitMode = {30, 1000};
// Wait mode repeats the request after the 9th, 19th and 29th silent second.
constexpr int kWaitModeResendEvery = 10;

// Damaged frames and foreign answers are read past without using a try;
// these bounds keep a line that only ever delivers noise, or a port that
// keeps failing, from holding the transaction for ever.
constexpr size_t kMaxNoiseCharactersPerTry = 8192;
constexpr uint32_t kMaxPortReadFailures = 3;

}  // namespace

const std::string& TesterLink::DescribeResponse(uint8_t code, uint8_t reason,
                                                uint32_t length) {
  SetDetail("%s", ResponseText(code, reason, length).c_str());
  return detailText_;
}

uint32_t TesterLink::Transact(uint8_t command, uint8_t item, uint8_t instance,
                              const uint8_t* data, size_t length,
                              uint8_t& responseCode, uint8_t* response,
                              size_t capacity, uint32_t& responseLength,
                              const char* requestName, bool refusalIsFailure) {
  const bool waitMode = data == nullptr;
  const TransactMode mode = waitMode ? kWaitMode : kOrdinary;
  if (!waitMode) ++sequence_;
  portReadFailures_ = 0;
  for (int attempt = 0; attempt < mode.tries; ++attempt) {
    uint32_t result = platform::kOk;
    if (!waitMode)
      result =
          SendRequestFrame(sequence_, command, item, instance, data, length);
    else if (attempt % kWaitModeResendEvery == kWaitModeResendEvery - 1)
      result = SendRequestFrame(sequence_, command, 0, 0, nullptr, 0);
    if (result != platform::kOk) {
      SetMessage("Error sending the '%s' request.\r\n\r\n%s.", requestName,
                 detailText_.c_str());
      return result;
    }
    bool tryOver = false;
    result = ReceiveMatchingResponse(responseCode, response, capacity,
                                     responseLength, mode.firstWait, tryOver);
    if (result != platform::kOk) {
      FormatSystemError(detailText_, kDetailTextSize, result,
                        "Error reading from comm port.");
      SetMessage("Error receiving the response to the '%s' request.\r\n\r\n%s",
                 requestName, detailText_.c_str());
      return result;
    }
    if (tryOver) continue;
    if (responseCode == kFinalAck) return platform::kOk;
    const uint8_t reason = responseLength > 0 ? response[0] : 0;
    DescribeResponse(responseCode, reason, responseLength);
    SetMessage("The PAT tester rejected the '%s' request.\r\n\r\n%s",
               requestName, detailText_.c_str());
    return refusalIsFailure ? platform::kErrorAccessDenied : platform::kOk;
  }
  SetMessage(
      "No valid response received for the '%s' command.\r\n\r\n"
      "Retries have been exhausted.",
      requestName);
  return platform::kErrorTimeout;
}

// Receives until a frame with the current sequence number arrives (result
// 0) or the first-byte wait runs out (tryOver). Returns a port's code only
// when the port keeps failing.
uint32_t TesterLink::ReceiveMatchingResponse(uint8_t& code, uint8_t* response,
                                             size_t capacity,
                                             uint32_t& responseLength,
                                             uint32_t firstWait,
                                             bool& tryOver) {
  const size_t noiseBefore = charactersRead_;
  for (;;) {
    uint8_t sequence = 0;
    const uint32_t failuresBefore = portReadFailures_;
    const uint32_t result = ReceiveResponseFrame(sequence, code, responseLength,
                                                 response, capacity, firstWait);
    if (result == platform::kOk && sequence == sequence_) return result;
    if (result == platform::kErrorTimeout) {
      tryOver = true;
      return platform::kOk;
    }
    if (portReadFailures_ > failuresBefore &&
        portReadFailures_ >= kMaxPortReadFailures)
      return lastPortReadError_;
    if (charactersRead_ - noiseBefore > kMaxNoiseCharactersPerTry) {
      tryOver = true;
      return platform::kOk;
    }
    // A damaged frame, a stray character or a late answer to an earlier
    // request: read on from the next character.
  }
}

}  // namespace krp
