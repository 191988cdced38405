// The download's progress as one line: bytes sent of the total, the rate
// and the time left, or "held by tester" while the tester's XOFF holds the
// line back.
#pragma once

#include <cstdint>
#include <string>

namespace mirandex {

struct Progress {
  uint64_t sent = 0;
  uint64_t total = 0;  // 0 when the size of the file is not known
  double elapsedSeconds = 0;
  bool held = false;
};

// "sent 12288 of 40000 bytes (30%), 4.1 kB/s, 7 s left"; the rate and the
// time left only once something went out.
std::string FormatProgress(const Progress& progress);

// How long nothing may go out before the line counts as held by the
// tester. A write completes once the driver has queued its bytes, so a line
// that is not held never stalls longer than the time it needs to send a
// full driver queue and a chunk; twice that, and at least half a second.
double HoldThresholdSeconds(uint32_t baud);

// The closing line: how far the download got and why it ended.
std::string FormatSummary(const Progress& progress, const std::string& end);

}  // namespace mirandex
