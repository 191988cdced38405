// The serial port on Windows: the ANSI communications calls on a handle
// opened without sharing. Every failure returns GetLastError().
//
// The interruptible port opens the handle for overlapped I/O, with one
// OVERLAPPED record and a manual-reset event for reads and one for writes,
// so that the receive thread and the download thread may each have one
// operation pending. Interrupt cancels both with CancelIoEx, which ends
// them at once (closing the handle would too, but more slowly);
// CancelWrites cancels the write alone. The plain port reads and writes
// synchronously under its time-outs.
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "platform/serial_port.h"
#include "platform/win32/dcb_settings.h"

namespace platform {
namespace {

// 0 when the call succeeded, else the system's code for the failure.
uint32_t Result(BOOL succeeded) {
  return succeeded ? 0u : static_cast<uint32_t>(GetLastError());
}

DWORD Clamp(size_t count) {
  return static_cast<DWORD>(std::min<size_t>(count, MAXDWORD));
}

// One kind of overlapped operation (reads or writes) and its record.
struct Channel {
  OVERLAPPED overlapped{};

  uint32_t MakeEvent() {
    if (overlapped.hEvent != nullptr) return kOk;
    overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (overlapped.hEvent == nullptr) return GetLastError();
    return kOk;
  }

  void CloseEvent() {
    if (overlapped.hEvent != nullptr) CloseHandle(overlapped.hEvent);
    overlapped = OVERLAPPED{};
  }

  // A fresh record for the next operation, keeping the event.
  OVERLAPPED* Fresh() {
    const HANDLE event = overlapped.hEvent;
    overlapped = OVERLAPPED{};
    overlapped.hEvent = event;
    return &overlapped;
  }
};

class Win32SerialPort final : public InterruptiblePort {
 public:
  explicit Win32SerialPort(bool overlapped) : overlapped_(overlapped) {}
  ~Win32SerialPort() override { Close(); }

  uint32_t Open(const std::string& devicePath) override {
    Close();
    const DWORD flags = FILE_ATTRIBUTE_NORMAL |
                        (overlapped_ ? FILE_FLAG_OVERLAPPED : DWORD{0});
    handle_ = CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                          nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return GetLastError();
    interrupted_.store(false);
    writesCancelled_.store(false);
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

  uint32_t CreateReadEvent() override { return reads_.MakeEvent(); }
  uint32_t CreateWriteEvent() override { return writes_.MakeEvent(); }

  uint32_t Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    *got = 0;
    if (!overlapped_) {
      DWORD count = 0;
      if (!ReadFile(handle_, buffer, Clamp(capacity), &count, nullptr))
        return GetLastError();
      *got = count;
      return kOk;
    }
    if (interrupted_.load()) return ERROR_OPERATION_ABORTED;
    OVERLAPPED* record = reads_.Fresh();
    const BOOL done =
        ReadFile(handle_, buffer, Clamp(capacity), nullptr, record);
    return Finish(done, record, got);
  }

  uint32_t Write(const uint8_t* buffer, size_t count,
                 size_t* written) override {
    *written = 0;
    if (!overlapped_) {
      DWORD done = 0;
      const BOOL succeeded =
          WriteFile(handle_, buffer, Clamp(count), &done, nullptr);
      *written = done;
      return Result(succeeded);
    }
    if (interrupted_.load() || writesCancelled_.load())
      return ERROR_OPERATION_ABORTED;
    OVERLAPPED* record = writes_.Fresh();
    const BOOL done = WriteFile(handle_, buffer, Clamp(count), nullptr, record);
    return Finish(done, record, written);
  }

  void Interrupt() override {
    interrupted_.store(true);
    if (handle_ != INVALID_HANDLE_VALUE) CancelIoEx(handle_, nullptr);
  }

  void CancelWrites() override {
    writesCancelled_.store(true);
    if (handle_ != INVALID_HANDLE_VALUE)
      CancelIoEx(handle_, &writes_.overlapped);
  }

  void AllowWrites() override { writesCancelled_.store(false); }

  void Close() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    reads_.CloseEvent();
    writes_.CloseEvent();
    dcb_ = DcbKeeper{};
  }

 private:
  bool GivenUp(const OVERLAPPED* record) const {
    return interrupted_.load() ||
           (record == &writes_.overlapped && writesCancelled_.load());
  }

  // Waits for an overlapped operation without limit. An Interrupt or
  // CancelWrites that came just before the operation started could have
  // missed it: cancel it here.
  uint32_t Finish(BOOL done, OVERLAPPED* record, size_t* count) {
    if (!done) {
      const DWORD error = GetLastError();
      if (error != ERROR_IO_PENDING) return error;
      if (GivenUp(record)) CancelIoEx(handle_, record);
    }
    DWORD transferred = 0;
    if (!GetOverlappedResult(handle_, record, &transferred, TRUE)) {
      const DWORD error = GetLastError();
      // An operation that its time-outs ended is a success with the bytes
      // that went through; wine reports it as ERROR_TIMEOUT (seen on reads
      // while a write is held by XOFF).
      if (error != ERROR_TIMEOUT) return error;
    }
    *count = transferred;
    return kOk;
  }

  const bool overlapped_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  Channel reads_;
  Channel writes_;
  std::atomic<bool> interrupted_{false};
  std::atomic<bool> writesCancelled_{false};
  DcbKeeper dcb_;
};

}  // namespace

std::unique_ptr<SerialPort> CreateSerialPort() {
  return std::make_unique<Win32SerialPort>(false);
}

std::unique_ptr<InterruptiblePort> CreateInterruptiblePort() {
  return std::make_unique<Win32SerialPort>(true);
}

}  // namespace platform
