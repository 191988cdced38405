// The link's receiving side on any bytes from the tester: one get request
// through Transact over a port in memory, the input being what the tester
// sends back. Input: the capacity of the caller's buffer, how many
// characters each port read delivers, the request's mode (ordinary or wait
// mode), then the tester's bytes. Whatever arrives, Transact ends with a
// code of its own, never writes past the caller's buffer (ASan watches a
// buffer of exactly that size), and leaves texts that fit their fields.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config-tool/link/tester_link.h"
#include "fuzz/fuzz_check.h"
#include "tests/unit/scripted_port.h"

namespace {

bool KnownResult(uint32_t result) {
  switch (result) {
    case platform::kOk:
    case platform::kErrorAccessDenied:
    case platform::kErrorTimeout:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const size_t capacity = data[0];
  const size_t chunk = data[1] == 0 ? 1 : data[1];
  const bool waitMode = (data[2] & 1) != 0;
  const std::string sent(reinterpret_cast<const char*>(data + 3), size - 3);

  test::FakeClock clock;
  auto owned = std::make_unique<test::ScriptedPort>(clock);
  test::ScriptedPort& port = *owned;
  krp::TesterLink link(std::move(owned), clock);
  platform::LineSettings dcb;
  FUZZ_CHECK(link.OpenPort("COM1", dcb) == platform::kOk);
  port.Purge();
  for (size_t at = 0; at < sent.size(); at += chunk)
    port.Queue(sent.substr(at, chunk));

  // Exactly capacity bytes, so that ASan sees one byte too many.
  std::unique_ptr<uint8_t[]> response(new uint8_t[capacity == 0 ? 1 : capacity]);
  uint8_t code = 0xEE;
  uint32_t length = 0xFFFFFFFF;
  const uint32_t result = link.Transact(
      krp::kGetText, 1, 0, waitMode ? nullptr : krp::TesterLink::kEmptyData, 0,
      code, response.get(), capacity, length, "fuzz", true);

  FUZZ_CHECK(KnownResult(result));
  if (result == platform::kOk && code == krp::kFinalAck)
    FUZZ_CHECK(length <= capacity);
  if (result != platform::kOk) FUZZ_CHECK(!link.messageText().empty());
  FUZZ_CHECK(link.messageText().size() < krp::TesterLink::kMessageTextSize);
  FUZZ_CHECK(link.detailText().size() < krp::TesterLink::kDetailTextSize);
  return 0;
}
