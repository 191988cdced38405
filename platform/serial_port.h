// The serial port as the tester link and the terminal see it: one small
// interface, one backend per platform (Win32 communications calls, POSIX
// termios2). Results are Win32 system error codes on both platforms, so that
// the layers above report the same codes everywhere; the POSIX backend maps
// errno onto them and keeps the system's own text for DescribeError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Win32 system error codes used by the link and the backends.
enum SysError : uint32_t {
  kOk = 0,
  kErrorFileNotFound = 2,        // ERROR_FILE_NOT_FOUND
  kErrorAccessDenied = 5,        // ERROR_ACCESS_DENIED
  kErrorInvalidHandle = 6,       // ERROR_INVALID_HANDLE
  kErrorBadFormat = 11,          // ERROR_BAD_FORMAT
  kErrorNotReady = 21,           // ERROR_NOT_READY
  kErrorCrc = 23,                // ERROR_CRC
  kErrorBadLength = 24,          // ERROR_BAD_LENGTH
  kErrorGenFailure = 31,         // ERROR_GEN_FAILURE
  kErrorSharingViolation = 32,   // ERROR_SHARING_VIOLATION
  kErrorInvalidParameter = 87,   // ERROR_INVALID_PARAMETER
  kErrorBadPathname = 161,       // ERROR_BAD_PATHNAME
  kErrorFilenameTooLong = 206,   // ERROR_FILENAME_EXCED_RANGE
  kErrorOperationAborted = 995,  // ERROR_OPERATION_ABORTED
  kErrorIoDevice = 1117,         // ERROR_IO_DEVICE
  kErrorDeviceRemoved = 1617,    // ERROR_DEVICE_REMOVED
  kErrorTimeout = 1460,          // ERROR_TIMEOUT
};

// The line settings the programs set, field by field as in a Win32 DCB. The
// backend keeps whatever else the driver reported (error and EOF characters,
// reserved bits) and applies it back unchanged.
struct LineSettings {
  uint32_t baudRate = 9600;
  uint8_t byteSize = 8;
  uint8_t parity = 0;    // 0 none
  uint8_t stopBits = 0;  // 0 one stop bit
  bool binary = true;
  bool parityCheck = false;
  bool outxCtsFlow = false;
  bool outxDsrFlow = false;
  bool dtrOn = true;
  bool dsrSensitivity = false;
  bool txContinueOnXoff = true;
  bool outX = true;  // honour XOFF/XON received from the other side
  bool inX = true;   // send XOFF/XON when our input queue fills
  bool errorChar = false;
  bool nullStrip = false;
  bool rtsOn = true;
  bool abortOnError = false;
  uint16_t xonLim = 100;
  uint16_t xoffLim = 100;
  char xonChar = 0x11;
  char xoffChar = 0x13;
  char evtChar = 0;
};

// COMMTIMEOUTS, in milliseconds. kMaxDword is MAXDWORD.
struct Timeouts {
  static constexpr uint32_t kMaxDword = 0xFFFFFFFFu;
  uint32_t readInterval = 0;
  uint32_t readTotalMultiplier = 0;
  uint32_t readTotalConstant = 0;
  uint32_t writeTotalMultiplier = 0;
  uint32_t writeTotalConstant = 0;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Open opens a device path ("\\.\COM1" on Windows, "/dev/ttyUSB0" here)
  // for reading and writing, exclusively.
  virtual uint32_t Open(const std::string& devicePath) = 0;
  virtual bool IsOpen() const = 0;
  // DisableEvents watches no communication events (SetCommMask 0).
  virtual uint32_t DisableEvents() = 0;
  // SetupQueues sizes the driver's queues (SetupComm); no-op where the
  // system has no such setting.
  virtual uint32_t SetupQueues(uint32_t inQueue, uint32_t outQueue) = 0;
  // Purge drops everything pending in both directions (PurgeComm 15).
  virtual uint32_t Purge() = 0;
  virtual uint32_t SetTimeouts(const Timeouts& timeouts) = 0;
  // GetState reads the driver's current settings; SetState applies them.
  virtual uint32_t GetState(LineSettings& settings) = 0;
  virtual uint32_t SetState(const LineSettings& settings) = 0;
  // Read takes up to capacity characters under the time-outs; *got may be 0.
  virtual uint32_t Read(uint8_t* buffer, size_t capacity, size_t* got) = 0;
  // Write may complete short (write time-out); *written says how far it got.
  virtual uint32_t Write(const uint8_t* buffer, size_t count,
                         size_t* written) = 0;
  virtual void Close() = 0;
};

// What the terminal needs on top: a read and a write pending at once on
// two threads (the receive thread and the download thread), and another
// thread that can end them at once, so that closing never waits for the
// tester. On Windows the port is opened for overlapped I/O, one OVERLAPPED
// record with a manual-reset event for reads and one for writes; on POSIX
// every wait in poll() also watches wake-up eventfds. (A read under the
// link's read-step time-outs is one read() that the line discipline ends
// within its step; nothing wakes it sooner.)
class InterruptiblePort : public SerialPort {
 public:
  // Prepare the records of overlapped reads and of overlapped writes (their
  // events). Called after Open; Close releases them.
  virtual uint32_t CreateReadEvent() = 0;
  virtual uint32_t CreateWriteEvent() = 0;

  // Ends a pending Read or Write at once with kErrorOperationAborted, and
  // makes every later one fail the same way until the port is opened
  // again. Safe from any thread while others read and write; Close may
  // then be called once those threads have left Read and Write.
  virtual void Interrupt() = 0;

  // Ends a pending Write at once with kErrorOperationAborted, and makes
  // every later Write fail the same way until AllowWrites; reads go on.
  // Safe from any thread: a download held by the tester's XOFF can so be
  // given up while the receive thread keeps reading.
  virtual void CancelWrites() = 0;
  virtual void AllowWrites() = 0;
};

// The backend of the platform the program is built for: plain, as the
// tester link uses it, or interruptible, as the terminal does. Both are
// the same backend; only the opening (overlapped or not) differs.
std::unique_ptr<SerialPort> CreateSerialPort();
std::unique_ptr<InterruptiblePort> CreateInterruptiblePort();

// The path a port name is opened by: "\\.\COM3" for "COM3" on Windows,
// which reaches every port, COM10 and above too, through the device
// namespace (a name given as such a path already is kept); elsewhere the
// name is the device's path itself.
std::string DevicePath(const std::string& portName);

}  // namespace platform
