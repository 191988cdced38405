// The terminal's serial port: a SerialPort on which a read and a write may
// be pending at once on two threads (the receive thread and the download
// thread), and that another thread can interrupt at once, so that closing
// the port never waits for the tester.
//
// Win32: a handle opened with FILE_FLAG_OVERLAPPED, one OVERLAPPED record
// with a manual-reset event for reads and one for writes, CancelIoEx to
// interrupt. POSIX: a non-blocking descriptor and poll() on it together
// with wake-up eventfds, which Interrupt and CancelWrites signal.
//
// Reads and writes follow the time-outs set; the POSIX side implements
// what the terminal sets (TerminalTimeouts: an interval between bytes, no
// totals) and refuses others with kErrorInvalidParameter.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_port.h"

namespace terminal {

class TerminalPort : public platform::SerialPort {
 public:
  // Prepare the records of overlapped reads and of overlapped writes (their
  // events). Called after Open; Close releases them.
  virtual uint32_t CreateReadEvent() = 0;
  virtual uint32_t CreateWriteEvent() = 0;

  // Ends a pending Read or Write at once with kErrorOperationAborted, and
  // makes every later one fail the same way until the port is closed. Safe
  // from any thread while others read and write; Close may then be called
  // once those threads have left Read and Write.
  virtual void Interrupt() = 0;

  // Ends a pending Write at once with kErrorOperationAborted, and makes
  // every later Write fail the same way until AllowWrites; reads go on.
  // Safe from any thread: a download held by the tester's XOFF can so be
  // given up while the receive thread keeps reading.
  virtual void CancelWrites() = 0;
  virtual void AllowWrites() = 0;
};

// The backend of the platform the program is built for.
std::unique_ptr<TerminalPort> CreateTerminalPort();

// The path a port name is opened by: "\\.\COM3" for "COM3" on Windows
// (a name given as a path already is kept); the name itself elsewhere.
std::string TerminalDevicePath(const std::string& portName);

}  // namespace terminal
