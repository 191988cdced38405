// The link's receiving side on any bytes from the tester, over a port in
// memory. Input: the capacity of the caller's buffer, how many characters
// each port read delivers, what the host does (0: one get request; 1: a
// get in wait mode; 2: a whole session - start with password prompts,
// confirmation, one get, termination), then the tester's answers: for each
// request frame the host writes, one length byte and that many bytes sent
// back (silence once the input is used up). Whatever arrives, the link ends
// with a code of its own, never writes past the caller's buffer (ASan
// watches a buffer of exactly that size), and leaves texts that fit their
// fields.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "config-tool/link/tester_link.h"
#include "fuzz/fuzz_check.h"
#include "tests/lib/scripted_port.h"

namespace {

bool KnownResult(uint32_t result) {
  switch (result) {
    case platform::kOk:
    case platform::kErrorAccessDenied:
    case platform::kErrorNotReady:
    case platform::kErrorTimeout:
      return true;
    default:
      return false;
  }
}

// Types a password whenever asked, a few times, then cancels.
class ScriptedUser : public krp::PasswordPrompt {
 public:
  bool AskPassword(std::string& entered) override {
    if (++asked_ > 3) return false;
    entered = "Secret";
    return true;
  }

 private:
  int asked_ = 0;
};

// Hands out the tester's answers one request at a time.
class Answers {
 public:
  Answers(const uint8_t* data, size_t size, size_t chunk)
      : data_(data), size_(size), chunk_(chunk) {}

  void Next(test::ScriptedPort& port) {
    if (at_ >= size_) return;
    const size_t length = std::min<size_t>(data_[at_], size_ - at_ - 1);
    ++at_;
    const std::string answer(reinterpret_cast<const char*>(data_ + at_),
                             length);
    at_ += length;
    for (size_t i = 0; i < answer.size(); i += chunk_)
      port.Queue(answer.substr(i, chunk_));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t chunk_;
  size_t at_ = 0;
};

void CheckTexts(const krp::TesterLink& link, uint32_t result) {
  FUZZ_CHECK(KnownResult(result));
  if (result != platform::kOk) FUZZ_CHECK(!link.messageText().empty());
  FUZZ_CHECK(link.messageText().size() < krp::TesterLink::kMessageTextSize);
  FUZZ_CHECK(link.detailText().size() < krp::TesterLink::kDetailTextSize);
}

void Get(krp::TesterLink& link, size_t capacity, bool waitMode) {
  // Exactly capacity bytes, so that ASan sees one byte too many.
  std::unique_ptr<uint8_t[]> response(new uint8_t[capacity == 0 ? 1 : capacity]);
  uint8_t code = 0xEE;
  uint32_t length = 0xFFFFFFFF;
  const uint32_t result = link.Transact(
      krp::kGetText, 1, 0, waitMode ? nullptr : krp::TesterLink::kEmptyData, 0,
      code, response.get(), capacity, length, "fuzz", true);
  CheckTexts(link, result);
  if (result == platform::kOk && code == krp::kFinalAck)
    FUZZ_CHECK(length <= capacity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const size_t capacity = data[0];
  const size_t chunk = data[1] == 0 ? 1 : data[1];
  const int mode = data[2] % 3;

  test::FakeClock clock;
  auto owned = std::make_unique<test::ScriptedPort>(clock);
  test::ScriptedPort& port = *owned;
  krp::TesterLink link(std::move(owned), clock);
  ScriptedUser user;
  link.SetPasswordPrompt(&user);
  Answers answers(data + 3, size - 3, chunk);
  port.onRequest = [&](const krp::RequestFrame&) { answers.Next(port); };

  if (mode < 2) {
    platform::LineSettings dcb;
    FUZZ_CHECK(link.OpenPort("COM1", dcb) == platform::kOk);
    Get(link, capacity, mode == 1);
    return 0;
  }
  const uint32_t opened = link.OpenSession("COM1", 2, true);
  CheckTexts(link, opened);
  FUZZ_CHECK(link.sessionOpen() == (opened == platform::kOk));
  if (opened != platform::kOk) {
    FUZZ_CHECK(!link.portOpen());
    return 0;
  }
  Get(link, capacity, false);
  CheckTexts(link, link.CloseSession());
  FUZZ_CHECK(!link.portOpen());
  return 0;
}
