// The receive thread of the terminal: reads up to 256 bytes at a time and
// hands every byte on by the mode of that moment, read afresh for each
// byte, so that a mode change takes effect inside a read: in Software
// Update Mode to the character sink, in Screen Capture Mode to the
// screen-image decoder, whose completed images go to the image sink.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/serial_port.h"
#include "terminal/capture_decoder.h"
#include "terminal/terminal_line.h"

namespace terminal {

// The receive thread's flags. The starter sets both; anyone who wants the
// thread gone clears run, ends a pending read (by interrupting or closing
// the port) and waits until the thread clears alive, its last action. The
// thread also clears run itself when a read fails.
struct ReceiveFlags {
  std::atomic<bool> run{false};
  std::atomic<bool> alive{false};
};

// Where received bytes go; both are called on the receive thread.
struct ReceiveSinks {
  std::function<void(uint8_t)> character;  // a byte in Software Update Mode
  std::function<void()> imageComplete;     // the decoder's image is whole
};

class Receiver {
 public:
  Receiver(platform::SerialPort& port, const std::atomic<TerminalMode>& mode,
           CaptureReceiver& capture, ReceiveSinks sinks, ReceiveFlags& flags)
      : port_(port),
        mode_(mode),
        capture_(capture),
        sinks_(std::move(sinks)),
        flags_(flags) {}

  // One read and the dispatch of its bytes. A failed read clears run and
  // dispatches nothing.
  void ReadAndDispatch();

  // The thread's whole work: ReadAndDispatch while run stays set, then
  // clear alive.
  void RxThreadProc();

  // The code of the read that failed, 0 while none has: the reason a
  // receive thread ended by itself.
  uint32_t readError() const { return readError_.load(); }

 private:
  void Dispatch(uint8_t b);

  platform::SerialPort& port_;
  const std::atomic<TerminalMode>& mode_;
  CaptureReceiver& capture_;
  ReceiveSinks sinks_;
  ReceiveFlags& flags_;
  std::atomic<uint32_t> readError_{0};
};

}  // namespace terminal
