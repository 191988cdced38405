/*
 * Drives one port session: Open sets up the port and starts the receive thread, StartDownload runs
 * at most one download thread, and Close ends both. The run and alive flags are shared with those
 * threads. Stopping a download first asks, then waits for a grace, then cancels writes, and
 * finally joins.
 */
#include "terminal/terminal_session.h"

namespace terminal {

namespace {

constexpr auto kStopPoll = std::chrono::milliseconds(5);

}  // namespace

TerminalSession::TerminalSession(std::unique_ptr<TerminalPort> port,
                                 std::chrono::milliseconds stopGrace)
    : port_(std::move(port)), stopGrace_(stopGrace) {}

uint32_t TerminalSession::Open(const std::string& devicePath, TerminalMode mode,
                               uint32_t listedBaud, ReceiveSinks sinks,
                               PortProblems problems) {
  // Closing first ends the threads and port of an earlier open before the new one is set up.
  Close();
  mode_.store(mode);
  // A start or image half received before this open is not carried into it.
  capture_.ForgetImage();
  problems_ = std::move(problems);
  if (uint32_t error =
          OpenTerminalPort(*port_, devicePath, mode, listedBaud, problems_))
    return error;
  open_ = true;
  receiver_ = std::make_unique<Receiver>(*port_, mode_, capture_,
                                         std::move(sinks), rx_);
  // Both flags are set before the thread starts, so receiving() is already true when Open returns.
  rx_.run.store(true);
  rx_.alive.store(true);
  rxThread_ = std::thread([this] { receiver_->RxThreadProc(); });
  return platform::kOk;
}

uint32_t TerminalSession::ChangeMode(TerminalMode mode, uint32_t listedBaud) {
  // Asked first, so no new chunk begins once the mode has changed.
  RequestDownloadStop();
  mode_.store(mode);
  capture_.ForgetImage();
  // Waits for the download thread to end before the rate and flow control change under its write.
  StopDownload();
  if (!open_) return platform::kOk;
  return Refused(ApplyModeToPort(*port_, mode, listedBaud));
}

uint32_t TerminalSession::ChangeBaud(uint32_t listedBaud) {
  // In Screen Capture Mode the new listed rate is not applied now; a later ChangeMode passes it to
  // ApplyModeToPort.
  if (!open_ || mode_.load() != TerminalMode::SoftwareUpdate)
    return platform::kOk;
  return Refused(SetPortBaud(*port_, listedBaud));
}

uint32_t TerminalSession::Refused(uint32_t error) const {
  if (error != platform::kOk && problems_) problems_(kSettingsRefused, error);
  return error;
}

bool TerminalSession::StartDownload(std::unique_ptr<DownloadSource> file,
                                    DownloadProgress progress) {
  // Tests alive, not joinable: a thread that has ended but not yet been joined is joined next,
  // before the new one starts.
  if (!open_ || !file || download_.alive.load()) return false;
  if (downloadThread_.joinable()) downloadThread_.join();
  download_.run.store(true);
  download_.alive.store(true);
  downloadThread_ = std::thread([this, file = std::move(file),
                                 progress = std::move(progress)]() mutable {
    // downloadEnd_ is read by FinishDownload only after the join.
    downloadEnd_ = RunDownload(std::move(file), *port_, download_, progress);
  });
  return true;
}

void TerminalSession::StopDownload() {
  RequestDownloadStop();
  if (!downloadThread_.joinable()) return;
  // With the default 1000 ms grace and polls every 5 ms, alive is checked about 200 times before
  // the write is cancelled.
  const auto deadline = std::chrono::steady_clock::now() + stopGrace_;
  while (download_.alive.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kStopPoll);
  if (download_.alive.load()) CancelDownload();
  FinishDownload();
}

void TerminalSession::CancelDownload() {
  RequestDownloadStop();
  if (!downloadThread_.joinable()) return;
  port_->CancelWrites();
  writesCancelled_ = true;
}

DownloadEnd TerminalSession::FinishDownload() {
  if (downloadThread_.joinable()) downloadThread_.join();
  // AllowWrites comes only after the join, so the cancel stays in force until the held write has
  // returned.
  if (writesCancelled_) port_->AllowWrites();
  writesCancelled_ = false;
  return downloadEnd_;
}

void TerminalSession::Close() {
  download_.run.store(false);
  rx_.run.store(false);
  if (!open_) return;
  // Without the interrupt, a read waiting for its first byte or a write held by XOFF would block
  // the joins below for ever.
  port_->Interrupt();
  if (downloadThread_.joinable()) downloadThread_.join();
  if (rxThread_.joinable()) rxThread_.join();
  // The port is closed only after both threads have been joined, so neither of them uses it after
  // it is closed.
  port_->Close();
  writesCancelled_ = false;  // the next open allows writes again
  open_ = false;
}

}  // namespace terminal
