#include "terminal/terminal_session.h"

namespace terminal {

TerminalSession::TerminalSession(std::unique_ptr<TerminalPort> port)
    : port_(std::move(port)) {}

uint32_t TerminalSession::Open(const std::string& devicePath, TerminalMode mode,
                               uint32_t listedBaud, ReceiveSinks sinks,
                               const PortProblems& problems) {
  Close();
  mode_.store(mode);
  capture_.ForgetImage();
  if (uint32_t error =
          OpenTerminalPort(*port_, devicePath, mode, listedBaud, problems))
    return error;
  open_ = true;
  receiver_ = std::make_unique<Receiver>(*port_, mode_, capture_,
                                         std::move(sinks), rx_);
  rx_.run.store(true);
  rx_.alive.store(true);
  rxThread_ = std::thread([this] { receiver_->RxThreadProc(); });
  return platform::kOk;
}

uint32_t TerminalSession::ChangeMode(TerminalMode mode, uint32_t listedBaud) {
  mode_.store(mode);
  capture_.ForgetImage();
  if (!open_) return platform::kOk;
  return ApplyModeToPort(*port_, mode, listedBaud);
}

uint32_t TerminalSession::ChangeBaud(uint32_t listedBaud) {
  if (!open_ || mode_.load() != TerminalMode::SoftwareUpdate)
    return platform::kOk;
  return SetPortBaud(*port_, listedBaud);
}

bool TerminalSession::StartDownload(std::unique_ptr<DownloadSource> file,
                                    DownloadProgress progress) {
  if (!open_ || !file || download_.alive.load()) return false;
  if (downloadThread_.joinable()) downloadThread_.join();
  download_.run.store(true);
  download_.alive.store(true);
  downloadThread_ = std::thread([this, file = std::move(file),
                                 progress = std::move(progress)]() mutable {
    downloadEnd_ = RunDownload(std::move(file), *port_, download_, progress);
  });
  return true;
}

DownloadEnd TerminalSession::FinishDownload() {
  if (downloadThread_.joinable()) downloadThread_.join();
  return downloadEnd_;
}

void TerminalSession::Close() {
  download_.run.store(false);
  rx_.run.store(false);
  if (!open_) return;
  port_->Interrupt();
  if (downloadThread_.joinable()) downloadThread_.join();
  if (rxThread_.joinable()) rxThread_.join();
  port_->Close();
  open_ = false;
}

}  // namespace terminal
