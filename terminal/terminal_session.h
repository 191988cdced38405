// One open port of the terminal with its threads: the receive thread for
// as long as the port is open, and at most one download at a time. Close
// keeps the order that lets it never hang on the tester: clear both run
// flags, interrupt the port (ending a pending read or write), wait for both
// threads, then close the port. Stopping a download (an abort, a mode
// change) waits for the chunk in progress only for a while: a chunk the
// tester holds with XOFF is given up by cancelling its write, and the
// receive thread goes on reading.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "terminal/capture_decoder.h"
#include "terminal/download_pump.h"
#include "terminal/port_setup.h"
#include "terminal/receiver.h"
#include "terminal/screen_image.h"
#include "terminal/terminal_line.h"
#include "terminal/terminal_port.h"

namespace terminal {

// How long a stop waits for the chunk in progress before it cancels the
// write: 256 bytes take 267 ms at 9600 baud.
inline constexpr std::chrono::milliseconds kStopGrace{1000};

class TerminalSession {
 public:
  explicit TerminalSession(std::unique_ptr<TerminalPort> port,
                           std::chrono::milliseconds stopGrace = kStopGrace);
  ~TerminalSession() { Close(); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Opens and sets up the port for mode (port_setup.h) and starts the
  // receive thread with sinks. 0, or the open's code with no port open.
  // problems is told every refused step, here and in the changes below.
  uint32_t Open(const std::string& devicePath, TerminalMode mode,
                uint32_t listedBaud, ReceiveSinks sinks,
                PortProblems problems = {});

  // A change of mode: a running download is stopped (StopDownload), the
  // receive thread takes the bytes that follow by the new mode, a start or
  // an image in progress is forgotten, and an open port gets the new
  // mode's rate and output flow control. 0, or the code of the refused
  // setting, which is reported as kSettingsRefused.
  uint32_t ChangeMode(TerminalMode mode, uint32_t listedBaud);
  // A change of the listed rate on an open port in Software Update Mode;
  // Screen Capture Mode keeps its own rate. Refusal as for ChangeMode.
  uint32_t ChangeBaud(uint32_t listedBaud);
  bool isOpen() const { return open_; }

  // Starts sending file on a thread of its own. False when no port is open
  // or a download is running.
  bool StartDownload(std::unique_ptr<DownloadSource> file,
                     DownloadProgress progress = {});
  // Asks the download to stop after the chunk in progress.
  void RequestDownloadStop() { download_.run.store(false); }
  // Asks it and waits until the download thread has ended, cancelling the
  // write of a chunk still held after the stop grace. Harmless when no
  // download runs.
  void StopDownload();
  // Stops the download at once: the write of a chunk in progress is
  // cancelled; the receive thread reads on.
  void CancelDownload();
  bool downloading() const { return download_.alive.load(); }
  // Waits for the download thread and tells how the download ended.
  DownloadEnd FinishDownload();

  // False once the receive thread has ended, by Close or a failed read.
  bool receiving() const { return rx_.alive.load(); }
  uint32_t readError() const { return receiver_ ? receiver_->readError() : 0; }

  // Ends any pending read or write at once; both threads then end.
  void Interrupt() { port_->Interrupt(); }

  // Stops both threads and closes the port; harmless when closed.
  void Close();

  // The image the decoder fills in Screen Capture Mode. It is whole when
  // the image sink is called, and stays so until the next start arrives.
  const ScreenImage& image() const { return image_; }

 private:
  // Reports a refused setting to problems; gives error back.
  uint32_t Refused(uint32_t error) const;

  std::unique_ptr<TerminalPort> port_;
  std::atomic<TerminalMode> mode_{TerminalMode::SoftwareUpdate};
  ScreenImage image_{};
  CaptureReceiver capture_{image_};
  ReceiveFlags rx_;
  DownloadFlags download_;
  std::unique_ptr<Receiver> receiver_;
  std::thread rxThread_;
  std::thread downloadThread_;
  DownloadEnd downloadEnd_ = DownloadEnd::kEndOfFile;
  std::chrono::milliseconds stopGrace_;
  bool writesCancelled_ = false;  // until the download thread is joined
  PortProblems problems_;
  bool open_ = false;
};

}  // namespace terminal
