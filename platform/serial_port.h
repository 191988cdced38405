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

// The backend of the platform the program is built for.
std::unique_ptr<SerialPort> CreateSerialPort();

}  // namespace platform
