// The serial port on Windows: the ANSI communications calls on a handle
// opened without sharing. Every failure returns GetLastError().
#include <windows.h>

#include <algorithm>

#include "platform/serial_port.h"
#include "platform/win32/dcb_settings.h"

namespace platform {
namespace {

// 0 when the call succeeded, else the system's code for the failure.
uint32_t Result(BOOL succeeded) {
  return succeeded ? 0u : static_cast<uint32_t>(GetLastError());
}

class Win32SerialPort final : public SerialPort {
 public:
  Win32SerialPort() = default;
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
    return dcb_.Get(handle_, settings);
  }

  uint32_t SetState(const LineSettings& settings) override {
    return dcb_.Set(handle_, settings);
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
    dcb_ = DcbKeeper{};
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  DcbKeeper dcb_;
};

}  // namespace

std::unique_ptr<SerialPort> CreateSerialPort() {
  return std::make_unique<Win32SerialPort>();
}

}  // namespace platform
