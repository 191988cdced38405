// download: the port in Software Update Mode, the file sent on the download
// thread while the receive thread shows what the tester answers. On a
// terminal a progress line on stderr says how far it got and when the
// tester holds the line. The first Ctrl-C stops after the chunk in
// progress; a second one ends a write that the tester holds.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "common/cli/console.h"
#include "common/cli/progress_display.h"
#include "common/cli/stop_signal.h"
#include "terminal/cli/cli_output.h"
#include "terminal/cli/commands.h"
#include "terminal/cli/progress_line.h"
#include "terminal/download_file.h"
#include "terminal/terminal_session.h"

namespace mirandex {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(50);

// Times as atomics, so that the threads can leave them for the main one.
class Moment {
 public:
  void Now() { ticks_.store(Clock::now().time_since_epoch().count()); }
  Clock::time_point Get() const {
    return Clock::time_point(Clock::duration(ticks_.load()));
  }

 private:
  std::atomic<Clock::rep> ticks_{0};
};

struct Activity {
  Clock::time_point start = Clock::now();
  std::atomic<uint64_t> sent{0};
  Moment lastSent;   // the last write that sent something
  Moment lastHeard;  // the last byte from the tester
};

double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Shows the progress until the download thread ends; passes Ctrl-C on.
// True when the user asked to stop.
bool WatchDownload(terminal::TerminalSession& session, Activity& activity,
                   uint64_t total, uint32_t baud) {
  // The progress line: nothing when stderr is no terminal.
  clisupport::ProgressDisplay display(clisupport::IsTerminal(stderr));
  const double holdAfter = HoldThresholdSeconds(baud);
  int stopsHandled = 0;
  while (session.downloading()) {
    std::fflush(stdout);
    const int stops = clisupport::StopRequests();
    if (stops >= 1 && stopsHandled == 0) {
      session.RequestDownloadStop();
      display.Clear();
      PrintMessage(
          "stopping after the chunk in progress (Ctrl-C again to stop at "
          "once)");
    }
    if (stops >= 2 && stopsHandled < 2) session.CancelDownload();
    stopsHandled = stops;
    const bool held = SecondsSince(activity.lastSent.Get()) > holdAfter;
    display.Show(FormatProgress(
        {activity.sent.load(), total, SecondsSince(activity.start), held}));
    std::this_thread::sleep_for(kTick);
  }
  display.Clear();
  return stopsHandled > 0;
}

// After the file: shows what the tester sends until it has been quiet for
// the listening time (counted from the end of the file at the earliest).
void ListenUntilQuiet(terminal::TerminalSession& session, Activity& activity,
                      double quietSeconds) {
  const Clock::time_point end = Clock::now();
  while (clisupport::StopRequests() == 0 && session.receiving()) {
    std::fflush(stdout);
    const Clock::time_point last = std::max(end, activity.lastHeard.Get());
    if (std::chrono::duration<double>(Clock::now() - last).count() >=
        quietSeconds)
      return;
    std::this_thread::sleep_for(kTick / 5);
  }
}

int Report(terminal::DownloadEnd end, bool stopped, const Progress& progress,
           const DownloadOptions& o) {
  if (end == terminal::DownloadEnd::kEndOfFile) {
    PrintMessage(FormatSummary(progress, "download complete"));
    return kExitSuccess;
  }
  if (stopped)
    PrintMessage(FormatSummary(progress, "download stopped"));
  else if (end == terminal::DownloadEnd::kReadFailed)
    PrintMessage(FormatSummary(progress, "reading " + o.file + " failed"));
  else
    PrintMessage(FormatSummary(progress, "writing to " + o.port + " failed"));
  return kExitFailure;
}

uint64_t FileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<uint64_t>(size);
}

}  // namespace

int RunDownload(const DownloadOptions& o) {
  clisupport::InstallStopSignal();
  clisupport::SetBinary(stdout);
  // A folder opens like a file here and fails only at its first read.
  std::error_code folder;
  if (std::filesystem::is_directory(o.file, folder)) {
    PrintMessage("cannot open " + o.file + " for reading: it is a folder");
    return kExitFailure;
  }
  auto file = terminal::OpenDownloadFile(o.file);
  if (!file) {
    PrintMessage("cannot open " + o.file +
                 " for reading: " + std::strerror(errno));
    return kExitFailure;
  }
  Activity activity;
  terminal::TerminalSession session(terminal::CreateTerminalPort());
  terminal::ReceiveSinks sinks;
  sinks.character = [&activity](uint8_t b) {
    std::fputc(b, stdout);
    activity.lastHeard.Now();
  };
  if (!OpenPort(session, o.port, terminal::TerminalMode::SoftwareUpdate, o.baud,
                std::move(sinks)))
    return kExitFailure;

  activity.start = Clock::now();
  activity.lastSent.Now();
  session.StartDownload(std::move(file), [&activity](uint64_t sent) {
    activity.sent.store(sent);
    activity.lastSent.Now();
  });
  const uint64_t total = FileSize(o.file);
  const bool stopped = WatchDownload(session, activity, total, o.baud);
  const terminal::DownloadEnd end = session.FinishDownload();
  const Progress progress{activity.sent.load(), total,
                          SecondsSince(activity.start), false};
  if (end == terminal::DownloadEnd::kEndOfFile && !stopped)
    ListenUntilQuiet(session, activity, o.listenSeconds);
  // Before Close, which ends the receiver too: did it end by itself?
  const bool readFailed = !session.receiving();
  session.Close();
  if (readFailed)
    PrintMessage("warning: reading " + o.port + " failed (" +
                 SystemText(session.readError()) +
                 "); what the tester sent after that is not shown");
  std::fflush(stdout);
  return Report(end, stopped, progress, o);
}

}  // namespace mirandex
