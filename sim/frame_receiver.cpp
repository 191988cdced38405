/*
 * Gathers hexadecimal characters into text_ one byte at a time and hands each run a carriage
 * return ends to DecodeRequestFrame, calling accepted on success and rejected with the decoder's
 * result otherwise. text_ is the only state kept between Feed calls, so a frame may come split
 * across several reads.
 */
#include "sim/frame_receiver.h"

namespace sim {
namespace {

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
// The longest request: header, 32767 data bytes and the CRC, in hex.
constexpr size_t kMaxFrameText =
    2 * (krp::kRequestHeaderBytes + krp::kMaxRequestData + 2);

}  // namespace

FrameReceiver::FrameReceiver(FrameHandler accepted, RejectHandler rejected)
    : accepted_(std::move(accepted)), rejected_(std::move(rejected)) {}

void FrameReceiver::Feed(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) Take(bytes[i]);
}

void FrameReceiver::Take(uint8_t character) {
  if (character == kXon || character == kXoff) return;
  if (character == static_cast<uint8_t>(krp::kFrameTerminator)) {
    // A terminator with nothing gathered, such as one right after a dropped run, produces no
    // callback.
    if (text_.empty()) return;
    krp::RequestFrame frame;
    const uint32_t result = krp::DecodeRequestFrame(text_, frame);
    if (result == 0)
      accepted_(frame);
    else
      rejected_(text_, result);
    text_.clear();
    return;
  }
  // A character HexDigitValue rejects, or a digit beyond the longest request, drops the whole run
  // and keeps text_ bounded.
  if (krp::HexDigitValue(character) < 0 || text_.size() == kMaxFrameText) {
    text_.clear();
    return;
  }
  text_.push_back(static_cast<char>(character));
}

}  // namespace sim
