// A terminal port in memory for the receive loop and session tests. Reads
// block until the test delivers bytes or a failure, or until Interrupt, as
// a pending overlapped read does; writes block while the test holds the
// line (the tester's XOFF). Any step of the opening can be made to fail.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "terminal/terminal_port.h"

namespace test {

class FakeTerminalPort : public terminal::TerminalPort {
 public:
  using Bytes = std::vector<uint8_t>;

  // The steps of opening a port, to make one fail.
  enum class Step {
    kOpen,
    kQueues,
    kTimeouts,
    kGetState,
    kSetState,
    kReadEvent,
    kWriteEvent
  };
  void Fail(Step step, uint32_t code) { failures_[step] = code; }

  // What the next reads return: bytes (up to the capacity of each read,
  // the rest stays for the next); once all delivered bytes are taken,
  // every read fails with the code given to FailRead.
  void Deliver(const Bytes& bytes);
  void FailRead(uint32_t code);
  // While held, writes wait (and take nothing) until released.
  void Hold(bool held);
  // Wait (bounded) until a Read waits with every delivered byte taken and
  // dispatched, or until a Write is held.
  bool WaitForPendingRead();
  bool WaitForHeldWrite();

  Bytes written() const;
  std::vector<std::string> calls() const;  // the port calls, in order
  platform::LineSettings applied() const;  // as SetState left them
  platform::Timeouts timeouts() const;
  // What GetState reports before any SetState: the driver's own settings.
  platform::LineSettings driver;

  uint32_t Open(const std::string& devicePath) override;
  bool IsOpen() const override;
  uint32_t DisableEvents() override;
  uint32_t SetupQueues(uint32_t inQueue, uint32_t outQueue) override;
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

 private:
  // Records the call; the step's failure code, or 0.
  uint32_t Record(const std::string& call, Step step);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<Step, uint32_t> failures_;
  std::vector<std::string> calls_;
  std::deque<uint8_t> incoming_;
  uint32_t readFailure_ = 0;
  bool held_ = false;
  bool interrupted_ = false;
  bool writesCancelled_ = false;
  bool open_ = false;
  int readsWaiting_ = 0;
  int writesHeld_ = 0;
  Bytes written_;
  platform::LineSettings applied_;
  bool stateSet_ = false;
  platform::Timeouts timeouts_;
};

}  // namespace test
