/*
 * Writes the link's traffic to stderr, one line per frame, with TraceText turning raw bytes into
 * printable text.
 */
#include "config-tool/cli/stderr_frame_trace.h"

#include <cstdio>

namespace cli {

std::string TraceText(const uint8_t* bytes, size_t count) {
  // Only a final carriage return is dropped. "01\r" shows as "01", while a 0x0D anywhere earlier
  // shows as <0D>.
  if (count > 0 && bytes[count - 1] == '\r') --count;
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] >= 0x20 && bytes[i] < 0x7F) {
      text.push_back(static_cast<char>(bytes[i]));
      continue;
    }
    // Eight characters hold "<XX>" and its NUL.
    char hex[8];
    std::snprintf(hex, sizeof hex, "<%02X>", bytes[i]);
    text += hex;
  }
  return text;
}

void StderrFrameTrace::Sent(const uint8_t* bytes, size_t count) {
  std::fprintf(stderr, "> %s\n", TraceText(bytes, count).c_str());
}

void StderrFrameTrace::Received(const uint8_t* bytes, size_t count,
                                uint32_t result) {
  const std::string text = TraceText(bytes, count);
  // A result of 0 leaves the "(result ...)" suffix off.
  if (result == 0)
    std::fprintf(stderr, "< %s\n", text.c_str());
  else
    std::fprintf(stderr, "< %s (result %u)\n", text.c_str(), result);
}

}  // namespace cli
