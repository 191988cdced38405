// An in-memory serial port for the terminal's tests: it keeps every write,
// can accept fewer bytes than asked or fail, and runs a hook on each write
// (as another thread might act while the write is pending).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial_port.h"

namespace test {

class FakeSerialPort : public platform::SerialPort {
 public:
  uint32_t Open(const std::string&) override { return platform::kOk; }
  bool IsOpen() const override { return true; }
  uint32_t DisableEvents() override { return platform::kOk; }
  uint32_t SetupQueues(uint32_t, uint32_t) override { return platform::kOk; }
  uint32_t Purge() override { return platform::kOk; }
  uint32_t SetTimeouts(const platform::Timeouts&) override {
    return platform::kOk;
  }
  uint32_t GetState(platform::LineSettings&) override { return platform::kOk; }
  uint32_t SetState(const platform::LineSettings&) override {
    return platform::kOk;
  }
  uint32_t Read(uint8_t*, size_t, size_t* got) override {
    *got = 0;
    return platform::kOk;
  }
  uint32_t Write(const uint8_t* buffer, size_t count, size_t* written) override;
  void Close() override {}

  // Bytes each Write accepts, call by call; all of them once it runs out.
  std::deque<size_t> writeLimits;
  // The error of the Write with this index (0 based); -1 for none.
  int failWrite = -1;
  // Called at the start of every Write with its index.
  std::function<void(int)> onWrite;

  std::vector<std::vector<uint8_t>> writes;  // what each Write took

  std::vector<size_t> WriteSizes() const;
  std::vector<uint8_t> AllWritten() const;
};

}  // namespace test
