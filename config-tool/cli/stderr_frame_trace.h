// --trace: every frame the link sends ("> ") and every receive attempt
// ("< ", with its result when it is not 0) as a line on stderr.
#pragma once

#include "config-tool/link/tester_link.h"

namespace cli {

class StderrFrameTrace : public krp::FrameTrace {
 public:
  void Sent(const uint8_t* bytes, size_t count) override;
  void Received(const uint8_t* bytes, size_t count, uint32_t result) override;
};

// The characters of a frame as a trace shows them: printable ones as they
// are, others (wake-up bytes, line noise) as <XX>; the terminating carriage
// return is left out.
std::string TraceText(const uint8_t* bytes, size_t count);

}  // namespace cli
