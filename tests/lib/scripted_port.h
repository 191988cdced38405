// An in-memory serial port for the link's and the terminal's tests. Every
// call is logged; reads are served from a queue of chunks (bytes, a silent
// read step, or a failure), and a responder may react to each request frame
// written, like a tester on the line.
//
// Built with a fake clock it is the link's port: an empty queue is silence,
// 100 ms pass on the clock and nothing arrives. Built without one it is the
// terminal's: a read with nothing queued waits, as a pending overlapped
// read does, until the test delivers bytes or a failure or the port is
// interrupted; writes wait while the test holds the line (the tester's
// XOFF). Every call takes the port's lock, so that the terminal's threads
// may use it at once; their tests read what happened through the locked
// accessors (CallLog, AppliedSettings...), the link's tests through the
// fields.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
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

class ScriptedPort : public platform::InterruptiblePort {
 public:
  using Bytes = std::vector<uint8_t>;

  // The link's port: silent read steps on the clock.
  explicit ScriptedPort(FakeClock& clock) : clock_(&clock) {}
  // The terminal's port: reads wait for what the test delivers.
  ScriptedPort();

  // Called with each whole request frame written (decoded), and the raw
  // text; it may queue answers with Answer/Queue.
  std::function<void(const krp::RequestFrame&)> onRequest;
  // Called at the start of every Write with its index (0 based), as
  // another thread might act while the write is pending.
  std::function<void(int)> onWrite;

  void Queue(const std::string& bytes);
  void QueueSilence() { reads.push_back({"", 0}); }
  void QueueError(uint32_t code) { reads.push_back({"", code}); }
  void Answer(uint8_t sequence, uint8_t code, std::vector<uint8_t> data = {});

  // The terminal's tests, from any thread: bytes for the next reads (up to
  // the capacity of each, the rest stays for the next); once all delivered
  // bytes are taken, every read fails with the code given to FailRead.
  void Deliver(const Bytes& bytes);
  void FailRead(uint32_t code);
  // While held, writes wait (and take nothing) until released.
  void Hold(bool held);
  // Wait (bounded) until a Read waits with every delivered byte taken and
  // dispatched, or until a Write is held.
  bool WaitForPendingRead();
  bool WaitForHeldWrite();

  // Locked copies of what happened.
  std::vector<std::string> CallLog() const;
  platform::LineSettings AppliedSettings() const;
  platform::Timeouts TimeoutsSet() const;
  Bytes AllWritten() const;
  std::vector<size_t> WriteSizes() const;

  uint32_t Open(const std::string& devicePath) override;
  bool IsOpen() const override;
  uint32_t DisableEvents() override;
  uint32_t SetupQueues(uint32_t in, uint32_t out) override;
  uint32_t Purge() override;
  uint32_t SetTimeouts(const platform::Timeouts& timeouts) override;
  uint32_t GetState(platform::LineSettings& settings) override;
  uint32_t SetState(const platform::LineSettings& settings) override;
  uint32_t CreateReadEvent() override;
  uint32_t CreateWriteEvent() override;
  uint32_t Read(uint8_t* buffer, size_t capacity, size_t* got) override;
  uint32_t Write(const uint8_t* buffer, size_t count, size_t* written) override;
  void Interrupt() override;
  void CancelWrites() override;
  void AllowWrites() override;
  void Close() override;

  // What happened, for the assertions.
  std::vector<std::string> calls;   // "Open \\.\COM1", "SetState 9600"...
  std::vector<std::string> writes;  // what each Write took
  std::vector<krp::RequestFrame> requests;
  std::vector<uint32_t> rates;  // each SetState's baud rate
  std::deque<ReadChunk> reads;
  platform::Timeouts timeouts;
  platform::LineSettings applied;
  // What GetState reports before any SetState: the driver's own record,
  // with everything off, so that a test sees what is set on it.
  platform::LineSettings driver = DriverRecord();

  // Knobs for failures: each step's code.
  uint32_t openError = 0;
  uint32_t setupQueuesError = 0;
  uint32_t setTimeoutsError = 0;
  uint32_t getStateError = 0;
  uint32_t setStateError = 0;
  uint32_t readEventError = 0;
  uint32_t writeEventError = 0;
  uint32_t writeError = 0;
  // Characters each Write accepts (0: all); a list applies call by call.
  std::deque<size_t> writeLimits;
  uint32_t readSteps = 0;

 private:
  static platform::LineSettings DriverRecord();
  // Logs the call; returns code.
  uint32_t Record(const std::string& call, uint32_t code);
  // A read with the lock held, once there is something to answer.
  uint32_t TakeRead(uint8_t* buffer, size_t capacity, size_t* got);
  void CollectRequest(const uint8_t* bytes, size_t count);

  FakeClock* clock_ = nullptr;  // none: reads wait
  // Recursive: a responder queues answers from within Write.
  mutable std::recursive_mutex mutex_;
  std::condition_variable_any changed_;
  bool open_ = false;
  bool stateSet_ = false;
  std::string pendingText_;
  int writeCalls_ = 0;
  uint32_t readFailure_ = 0;
  bool held_ = false;
  bool interrupted_ = false;
  bool writesCancelled_ = false;
  int readsWaiting_ = 0;
  int writesHeld_ = 0;
};

}  // namespace test
