// capture: the port in Screen Capture Mode; every image the tester sends is
// copied the moment it is whole and saved, until --count are saved.
#include <chrono>
#include <cstdio>

#include "common/cli/stop_signal.h"
#include "terminal/bitmap_file.h"
#include "terminal/cli/cli_output.h"
#include "terminal/cli/commands.h"
#include "terminal/cli/image_queue.h"
#include "terminal/cli/numbered_path.h"
#include "terminal/terminal_session.h"

namespace mirandex {

namespace {

// The image comes by value, so inverting changes only this copy, not the one taken from the queue.
bool Save(terminal::ScreenImage image, const std::string& path, bool inverted) {
  if (inverted) terminal::InvertImage(image);
  if (!terminal::WriteBitmapFile(image, path)) {
    PrintMessage("cannot write the bitmap file " + path);
    return false;
  }
  // Each path goes to stdout and is flushed at once, so a reader of the pipe sees every file as
  // soon as it is saved.
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);
  return true;
}

void SayTimedOut(const CaptureOptions& o, int n) {
  const std::string within = " within " + Seconds(o.timeoutSeconds) + " s";
  // The first image gets its own wording because no count of images is shown yet.
  if (n == 1)
    PrintMessage("no complete screen image arrived on " + o.port + within);
  else
    PrintMessage("image " + std::to_string(n) + " of " +
                 std::to_string(o.count) + " did not arrive on " + o.port +
                 within);
}

void SayGaveUp(const CaptureOptions& o, const terminal::TerminalSession& s,
               int saved) {
  // giveUp fired while the receiver still runs only when Ctrl-C asked to stop. Otherwise the
  // receive thread ended, and readError says why.
  if (s.receiving()) {
    PrintMessage("stopped: " + std::to_string(saved) + " of " +
                 std::to_string(o.count) + " images saved");
  } else {
    PrintMessage("reading " + o.port + " failed: " + SystemText(s.readError()));
  }
}

}  // namespace

int RunCapture(const CaptureOptions& o) {
  clisupport::InstallStopSignal();
  ImageQueue queue;
  terminal::TerminalSession session(terminal::CreateTerminalPort());
  terminal::ReceiveSinks sinks;
  // Runs when the receiver reports a complete image and hands session.image() to the queue, so the
  // loop below waits on the queue and not on the session.
  sinks.imageComplete = [&] { queue.Push(session.image()); };
  if (!OpenPort(session, o.port, terminal::TerminalMode::ScreenCapture,
                terminal::kCaptureBaud, std::move(sinks)))
    return kExitFailure;

  const auto giveUp = [&] {
    return clisupport::StopRequests() > 0 || !session.receiving();
  };
  // Turns the user's seconds into the queue clock's unit: 0.5 becomes 500 ms.
  const auto timeout = std::chrono::duration_cast<ImageQueue::Clock::duration>(
      std::chrono::duration<double>(o.timeoutSeconds));
  for (int n = 1; n <= o.count; ++n) {
    terminal::ScreenImage image;
    // Each image gets a fresh deadline from now, not from the start of the run.
    switch (queue.Pop(image, ImageQueue::Clock::now() + timeout, giveUp)) {
      case ImageQueue::Wait::kImage:
        if (!Save(image, NumberedPath(o.output, n), o.inverted))
          return kExitFailure;
        break;
      case ImageQueue::Wait::kTimedOut:
        SayTimedOut(o, n);
        return kExitFailure;
      case ImageQueue::Wait::kGaveUp:
        // n - 1 images were saved before this wait, and those files stay.
        SayGaveUp(o, session, n - 1);
        return kExitFailure;
    }
  }
  return kExitSuccess;
}

}  // namespace mirandex
