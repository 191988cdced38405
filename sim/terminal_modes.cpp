/*
 * Runs the tester's two modes other than KRP from the parsed options. SendScreen takes the test
 * pattern, or a bitmap file in its place, optionally writes the picture out, opens the line and
 * hands the encoded stream to a ScreenLoop. TakeDownloads creates the output file first, then
 * opens the line and runs a SinkLoop on both. Failures before a loop starts are printed to stderr
 * through Fail and become the exit code; once a loop runs, its result is returned.
 */
#include "sim/terminal_modes.h"

#include <cstdio>

#include "sim/screen_bitmap_reader.h"
#include "sim/screen_loop.h"
#include "sim/sink_loop.h"
#include "sim/test_pattern.h"
#include "terminal/bitmap_file.h"
#include "terminal/capture_encoder.h"

namespace sim {
namespace {

// Keeps a picture that cannot be read apart from exit code 1, which the line and output files use.
constexpr int kExitBadPicture = 2;  // as for a bad command line

// Prints the reason with the program's prefix and returns code, so a caller can report and return
// in one statement.
int Fail(const std::string& why, int code = 1) {
  std::fprintf(stderr, "tester-sim: %s\n", why.c_str());
  return code;
}

bool OpenLine(const SimOptions& options, PtyEndpoint& pty) {
  if (pty.Open(options.linkPath)) return true;
  Fail(pty.error());
  return false;
}

}  // namespace

int SendScreen(const SimOptions& options, SimLog& log, const sigset_t& waitMask,
               const volatile sig_atomic_t& stop) {
  const ScreenOptions& screen = options.screen;
  terminal::ScreenImage image = TestPattern();
  std::string error;
  // Without a file the test pattern stays in image. A file that fails to read ends the mode with
  // code 2 before the line is opened.
  if (!screen.file.empty() && !ReadScreenBitmap(screen.file, image, error))
    return Fail(error, kExitBadPicture);
  // Written before the line opens, so a bad output path fails without touching the line.
  if (!screen.outFile.empty() &&
      !terminal::WriteBitmapFile(image, screen.outFile))
    return Fail("cannot write " + screen.outFile);
  PtyEndpoint pty;
  if (!OpenLine(options, pty)) return 1;
  std::vector<uint8_t> stream = terminal::EncodeCaptureImage(image);
  log.Line("screen of %zu bytes every %g s at %u baud on %s -> %s",
           stream.size(), screen.everySeconds, kScreenRate,
           options.linkPath.c_str(), pty.slavePath().c_str());
  // Going through a double duration keeps fractions of a second: 0.5 becomes 500 ms in the clock's
  // ticks.
  const auto every = std::chrono::duration_cast<SimClock::duration>(
      std::chrono::duration<double>(screen.everySeconds));
  FaultInjector faults(options.faults);
  ScreenLoop loop(pty, log, faults, std::move(stream), every,
                  options.line.pace);
  return loop.Run(waitMask, stop);
}

int TakeDownloads(const SimOptions& options, SimLog& log,
                  const sigset_t& waitMask, const volatile sig_atomic_t& stop) {
  // A copy, so the line's pacing can be folded in without changing the caller's options.
  SinkOptions sink = options.sink;
  sink.pace = options.line.pace;
  // "wb" creates or truncates the file, and this happens before the line opens.
  std::FILE* out = std::fopen(sink.file.c_str(), "wb");
  if (out == nullptr) return Fail("cannot create " + sink.file);
  PtyEndpoint pty;
  // Stays 1 when the line cannot be opened, but the file is still closed below.
  int result = 1;
  if (OpenLine(options, pty)) {
    log.Line("download sink at %u baud, %u bytes/s into %s on %s -> %s",
             sink.baud, sink.bytesPerSecond, sink.file.c_str(),
             options.linkPath.c_str(), pty.slavePath().c_str());
    SinkLoop loop(pty, log, sink, out);
    result = loop.Run(waitMask, stop);
  }
  // A failing close reports the file and returns 1, whatever the loop returned.
  return std::fclose(out) == 0 ? result : Fail("cannot write " + sink.file);
}

}  // namespace sim
