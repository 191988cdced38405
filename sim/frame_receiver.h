// Picks request frames out of the characters the tester hears. A frame is
// the run of upper-case hexadecimal digits that a carriage return ends;
// any other character starts the run afresh, so wake-up bytes, line noise
// and the rest of a damaged frame are dropped without an answer, as a
// tester does. XON and XOFF are taken by the tester's UART and never reach
// the protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "config-tool/link/frame_codec.h"

namespace sim {

class FrameReceiver {
 public:
  // Called for each frame that decodes; rejected is told the text and the
  // decoder's result of each frame that does not (for the trace).
  using FrameHandler = std::function<void(const krp::RequestFrame&)>;
  using RejectHandler = std::function<void(const std::string&, uint32_t)>;

  FrameReceiver(FrameHandler accepted, RejectHandler rejected);

  void Feed(const uint8_t* bytes, size_t count);
  // Forgets a partly received frame (the line was unreadable meanwhile).
  void Reset() { text_.clear(); }

 private:
  void Take(uint8_t character);

  FrameHandler accepted_;
  RejectHandler rejected_;
  std::string text_;
};

}  // namespace sim
