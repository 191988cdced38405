// The serial port on Windows: the ANSI communications calls on a handle
// opened without sharing. Every failure returns GetLastError().
#include <windows.h>

#include <algorithm>

#include "platform/serial_port.h"

namespace platform {
namespace {

// 0 when the call succeeded, else the system's code for the failure.
uint32_t Result(BOOL succeeded) {
  return succeeded ? 0u : static_cast<uint32_t>(GetLastError());
}

class Win32SerialPort final : public SerialPort {
 public:
  Win32SerialPort() { ForgetState(); }
  ~Win32SerialPort() override { Close(); }

  uint32_t Open(const std::string& devicePath) override {
    Close();
    handle_ =
        CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return GetLastError();
    return kOk;
  }

  bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }

  uint32_t DisableEvents() override { return Result(SetCommMask(handle_, 0)); }

  uint32_t SetupQueues(uint32_t inQueue, uint32_t outQueue) override {
    return Result(SetupComm(handle_, inQueue, outQueue));
  }

  uint32_t Purge() override {
    constexpr DWORD kAll =
        PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;  // 15
    return Result(PurgeComm(handle_, kAll));
  }

  uint32_t SetTimeouts(const Timeouts& timeouts) override {
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = timeouts.readInterval;
    t.ReadTotalTimeoutMultiplier = timeouts.readTotalMultiplier;
    t.ReadTotalTimeoutConstant = timeouts.readTotalConstant;
    t.WriteTotalTimeoutMultiplier = timeouts.writeTotalMultiplier;
    t.WriteTotalTimeoutConstant = timeouts.writeTotalConstant;
    return Result(SetCommTimeouts(handle_, &t));
  }

  uint32_t GetState(LineSettings& settings) override {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    if (!GetCommState(handle_, &dcb)) return GetLastError();
    dcb_ = dcb;
    haveDcb_ = true;
    settings.baudRate = dcb.BaudRate;
    settings.byteSize = dcb.ByteSize;
    settings.parity = dcb.Parity;
    settings.stopBits = dcb.StopBits;
    settings.binary = dcb.fBinary != 0;
    settings.parityCheck = dcb.fParity != 0;
    settings.outxCtsFlow = dcb.fOutxCtsFlow != 0;
    settings.outxDsrFlow = dcb.fOutxDsrFlow != 0;
    settings.dtrOn = dcb.fDtrControl != DTR_CONTROL_DISABLE;
    settings.dsrSensitivity = dcb.fDsrSensitivity != 0;
    settings.txContinueOnXoff = dcb.fTXContinueOnXoff != 0;
    settings.outX = dcb.fOutX != 0;
    settings.inX = dcb.fInX != 0;
    settings.errorChar = dcb.fErrorChar != 0;
    settings.nullStrip = dcb.fNull != 0;
    settings.rtsOn = dcb.fRtsControl != RTS_CONTROL_DISABLE;
    settings.abortOnError = dcb.fAbortOnError != 0;
    settings.xonLim = dcb.XonLim;
    settings.xoffLim = dcb.XoffLim;
    settings.xonChar = dcb.XonChar;
    settings.xoffChar = dcb.XoffChar;
    settings.evtChar = dcb.EvtChar;
    return kOk;
  }

  uint32_t SetState(const LineSettings& settings) override {
    if (!haveDcb_) {
      // Start from what the driver reports, so that ErrorChar, EofChar
      // and the reserved bits go back unchanged.
      LineSettings ignored;
      if (uint32_t error = GetState(ignored)) return error;
    }
    DCB& dcb = dcb_;
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = settings.baudRate;
    dcb.ByteSize = settings.byteSize;
    dcb.Parity = settings.parity;
    dcb.StopBits = settings.stopBits;
    dcb.fBinary = settings.binary;
    dcb.fParity = settings.parityCheck;
    dcb.fOutxCtsFlow = settings.outxCtsFlow;
    dcb.fOutxDsrFlow = settings.outxDsrFlow;
    dcb.fDtrControl = settings.dtrOn ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = settings.dsrSensitivity;
    dcb.fTXContinueOnXoff = settings.txContinueOnXoff;
    dcb.fOutX = settings.outX;
    dcb.fInX = settings.inX;
    dcb.fErrorChar = settings.errorChar;
    dcb.fNull = settings.nullStrip;
    dcb.fRtsControl = settings.rtsOn ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = settings.abortOnError;
    dcb.XonLim = settings.xonLim;
    dcb.XoffLim = settings.xoffLim;
    dcb.XonChar = settings.xonChar;
    dcb.XoffChar = settings.xoffChar;
    dcb.EvtChar = settings.evtChar;
    return Result(SetCommState(handle_, &dcb));
  }

  uint32_t Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    *got = 0;
    DWORD count = 0;
    const DWORD wanted =
        static_cast<DWORD>(std::min<size_t>(capacity, MAXDWORD));
    if (!ReadFile(handle_, buffer, wanted, &count, nullptr)) {
      return GetLastError();
    }
    *got = count;
    return kOk;
  }

  uint32_t Write(const uint8_t* buffer, size_t count,
                 size_t* written) override {
    *written = 0;
    DWORD done = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(count, MAXDWORD));
    if (!WriteFile(handle_, buffer, wanted, &done, nullptr)) {
      *written = done;
      return GetLastError();
    }
    *written = done;
    return kOk;
  }

  void Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    ForgetState();
  }

 private:
  void ForgetState() {
    dcb_ = DCB{};
    dcb_.DCBlength = sizeof(DCB);
    haveDcb_ = false;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  // The DCB as the driver last reported it, with the programs' fields
  // copied in by SetState.
  DCB dcb_;
  bool haveDcb_ = false;
};

}  // namespace

std::unique_ptr<SerialPort> CreateSerialPort() {
  return std::make_unique<Win32SerialPort>();
}

}  // namespace platform
