/*
 * Turns a Progress snapshot into text. FormatProgress adds a rate, sent over elapsed seconds, and
 * the time left at that rate, while FormatSummary adds the elapsed time to a closing reason.
 * HoldThresholdSeconds derives from the line rate how long a stall may last.
 */
#include "terminal/cli/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "terminal/download_pump.h"
#include "terminal/terminal_line.h"

namespace mirandex {

namespace {

constexpr double kBitsPerByte = 10;  // start, 8 data bits, stop
constexpr double kMinHoldSeconds = 0.5;

std::string Sent(const Progress& p) {
  char text[96];
  if (p.total == 0) {
    std::snprintf(text, sizeof text, "sent %llu bytes",
                  static_cast<unsigned long long>(p.sent));
  } else {
    std::snprintf(text, sizeof text, "sent %llu of %llu bytes (%llu%%)",
                  static_cast<unsigned long long>(p.sent),
                  static_cast<unsigned long long>(p.total),
                  static_cast<unsigned long long>(p.sent * 100 / p.total));
  }
  return text;
}

std::string Rate(double bytesPerSecond) {
  char text[32];
  if (bytesPerSecond < 1000)
    std::snprintf(text, sizeof text, "%.0f B/s", bytesPerSecond);
  else
    std::snprintf(text, sizeof text, "%.1f kB/s", bytesPerSecond / 1000);
  return text;
}

std::string TimeLeft(double seconds) {
  // Rounded up, so 6.2 s left shows as 7 s; since it is only called with bytes remaining, it never
  // shows 0 s.
  const long long whole = static_cast<long long>(std::ceil(seconds));
  char text[48];
  if (whole < 60)
    std::snprintf(text, sizeof text, "%lld s left", whole);
  else
    std::snprintf(text, sizeof text, "%lld min %lld s left", whole / 60,
                  whole % 60);
  return text;
}

}  // namespace

std::string FormatProgress(const Progress& p) {
  std::string line = Sent(p);
  if (p.held) return line + ", held by tester";
  // No rate until something went out and time has passed, which also keeps both divisions off
  // zero.
  if (p.sent == 0 || p.elapsedSeconds <= 0) return line;
  const double rate = static_cast<double>(p.sent) / p.elapsedSeconds;
  line += ", " + Rate(rate);
  if (p.total > p.sent)
    line += ", " + TimeLeft(static_cast<double>(p.total - p.sent) / rate);
  return line;
}

double HoldThresholdSeconds(uint32_t baud) {
  const double bytes = terminal::kQueueBytes + terminal::kDownloadChunk;
  // At 9600 baud the threshold is 2 * bytes * 10 / 9600 seconds, raised to 0.5 s when that is
  // shorter.
  return std::max(kMinHoldSeconds, 2 * bytes * kBitsPerByte / baud);
}

std::string FormatSummary(const Progress& p, const std::string& end) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, " in %.1f s", p.elapsedSeconds);
  return end + ": " + Sent(p) + seconds;
}

}  // namespace mirandex
