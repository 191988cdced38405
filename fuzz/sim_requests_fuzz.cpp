// tester-sim's side of the protocol on any bytes a host could send: the
// request parser picks frames out of the characters, and the default
// tester (with or without a password) answers each frame it accepts. Whatever arrives, every answer is
// a frame the host's decoder takes back (a known code, data that fits a
// response), and every answer carries the request's sequence number.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config-tool/link/frame_codec.h"
#include "fuzz/fuzz_check.h"
#include "sim/default_tester.h"
#include "sim/frame_receiver.h"
#include "sim/item_store.h"
#include "sim/tester_peer.h"

namespace {

void CheckAnswer(const krp::RequestFrame& request,
                 const krp::ResponseFrame& answer) {
  FUZZ_CHECK(answer.sequence == request.sequence);
  FUZZ_CHECK(answer.code <= krp::kInterimAck);
  FUZZ_CHECK(answer.data.size() <= 0xFFFF);
  const std::string text = krp::EncodeResponseFrame(answer);
  krp::ResponseFrame back;
  FUZZ_CHECK(krp::DecodeResponseFrame(text.substr(0, text.size() - 1), back) ==
             0);
  FUZZ_CHECK(back.data == answer.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sim::ItemStore store;
  sim::LoadDefaultTester(store);
  // An odd first byte gives the tester a password of its own and Interim
  // ACKs on a save; the byte is still part of what the tester hears.
  sim::PeerOptions options;
  if (size > 0 && (data[0] & 1) != 0) {
    options.password = "Secret";
    options.interimAcks = 2;
  }
  sim::TesterPeer peer(store, options);
  uint64_t now = 0;
  sim::FrameReceiver receiver(
      [&](const krp::RequestFrame& request) {
        const sim::PeerReply reply = peer.Handle(request, now += 10);
        CheckAnswer(request, reply.answer);
        for (const sim::LaterAnswer& later : reply.later)
          CheckAnswer(request, later.frame);
      },
      [](const std::string& text, uint32_t result) {
        FUZZ_CHECK(!text.empty());
        FUZZ_CHECK(result != 0);
      });
  receiver.Feed(data, size);
  return 0;
}
