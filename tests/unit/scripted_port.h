// An in-memory serial port for the link's tests. Every call is logged;
// reads are served from a queue of chunks (bytes, a silent read step, or a
// failure), and a responder may react to each request frame written, like
// a tester on the line. An empty queue is silence: 100 ms pass on the fake
// clock and nothing arrives.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "config-tool/link/frame_codec.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace test {

class FakeClock : public platform::Clock {
 public:
  void Sleep(uint32_t ms) override { now += ms; }
  int64_t CalendarSeconds() override { return calendarSeconds; }
  uint64_t now = 0;  // milliseconds
  int64_t calendarSeconds = 1700000000;
};

struct ReadChunk {
  std::string bytes;   // delivered by one Read
  uint32_t error = 0;  // a failing Read when not 0
};

class ScriptedPort : public platform::SerialPort {
 public:
  explicit ScriptedPort(FakeClock& clock) : clock_(clock) {}

  // Called with each whole request frame written (decoded), and the raw
  // text; it may queue answers with Answer/Queue.
  std::function<void(const krp::RequestFrame&)> onRequest;

  void Queue(const std::string& bytes) { reads.push_back({bytes, 0}); }
  void QueueSilence() { reads.push_back({"", 0}); }
  void QueueError(uint32_t code) { reads.push_back({"", code}); }
  void Answer(uint8_t sequence, uint8_t code, std::vector<uint8_t> data = {});

  uint32_t Open(const std::string& devicePath) override;
  bool IsOpen() const override { return open_; }
  uint32_t DisableEvents() override;
  uint32_t SetupQueues(uint32_t in, uint32_t out) override;
  uint32_t Purge() override;
  uint32_t SetTimeouts(const platform::Timeouts& timeouts) override;
  uint32_t GetState(platform::LineSettings& settings) override;
  uint32_t SetState(const platform::LineSettings& settings) override;
  uint32_t Read(uint8_t* buffer, size_t capacity, size_t* got) override;
  uint32_t Write(const uint8_t* buffer, size_t count, size_t* written) override;
  void Close() override;

  // What happened, for the assertions.
  std::vector<std::string> calls;   // "Open \\.\COM1", "SetState 9600"...
  std::vector<std::string> writes;  // each Write's bytes as given
  std::vector<krp::RequestFrame> requests;
  std::vector<uint32_t> rates;  // each SetState's baud rate
  std::deque<ReadChunk> reads;
  platform::Timeouts timeouts;
  platform::LineSettings applied;

  // Knobs for failures.
  uint32_t openError = 0;
  uint32_t setStateError = 0;
  uint32_t setupQueuesError = 0;
  uint32_t writeError = 0;
  // Characters each Write accepts (0: all); a list applies call by call.
  std::deque<size_t> writeLimits;
  uint32_t readSteps = 0;

 private:
  void CollectRequest(const uint8_t* bytes, size_t count);
  FakeClock& clock_;
  bool open_ = false;
  std::string pendingText_;
};

}  // namespace test
