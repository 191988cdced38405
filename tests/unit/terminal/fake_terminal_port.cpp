/*
 * A fake port for the terminal session, shared between its threads and the test. One mutex guards
 * all state, and one condition variable is notified on each change a wait depends on. Read blocks
 * until bytes are delivered, a read failure is set or the port is interrupted. Write blocks while
 * the port is held, until it is released, writes are cancelled or it is interrupted. The WaitFor
 * methods let the test line up with those blocked calls, and failures_ makes any step that goes
 * through Record fail with a chosen code.
 */
#include "tests/unit/terminal/fake_terminal_port.h"

#include <algorithm>
#include <chrono>

namespace test {

namespace {
// WaitForPendingRead and WaitForHeldWrite give up after this and return false, so a test fails
// instead of hanging.
constexpr auto kPatience = std::chrono::seconds(5);
}

void FakeTerminalPort::Deliver(const Bytes& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
  changed_.notify_all();
}

void FakeTerminalPort::FailRead(uint32_t code) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The failure stays set: once the delivered bytes are used up, this read and every later one
  // return it.
  readFailure_ = code;
  changed_.notify_all();
}

void FakeTerminalPort::Hold(bool held) {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = held;
  changed_.notify_all();
}

bool FakeTerminalPort::WaitForPendingRead() {
  std::unique_lock<std::mutex> lock(mutex_);
  // A read that waits with nothing left to take started after the bytes
  // before it were taken and dispatched.
  return changed_.wait_for(
      lock, kPatience, [&] { return readsWaiting_ > 0 && incoming_.empty(); });
}

bool FakeTerminalPort::WaitForHeldWrite() {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, kPatience, [&] { return writesHeld_ > 0; });
}

FakeTerminalPort::Bytes FakeTerminalPort::written() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

std::vector<std::string> FakeTerminalPort::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

platform::LineSettings FakeTerminalPort::applied() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return applied_;
}

platform::Timeouts FakeTerminalPort::timeouts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return timeouts_;
}

// Logs the call and returns the error set for its step, or 0 when none is set. DisableEvents and
// Purge bypass it and cannot be made to fail.
uint32_t FakeTerminalPort::Record(const std::string& call, Step step) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(call);
  const auto failure = failures_.find(step);
  return failure == failures_.end() ? 0 : failure->second;
}

uint32_t FakeTerminalPort::Open(const std::string& devicePath) {
  if (uint32_t error = Record("Open " + devicePath, Step::kOpen)) return error;
  std::lock_guard<std::mutex> lock(mutex_);
  open_ = true;
  // Reopening clears an earlier Interrupt, so a session that was closed and opened again reads and
  // writes normally.
  interrupted_ = false;
  return 0;
}

bool FakeTerminalPort::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

uint32_t FakeTerminalPort::DisableEvents() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("DisableEvents");
  return 0;
}

uint32_t FakeTerminalPort::SetupQueues(uint32_t inQueue, uint32_t outQueue) {
  return Record(
      "SetupQueues " + std::to_string(inQueue) + " " + std::to_string(outQueue),
      Step::kQueues);
}

uint32_t FakeTerminalPort::Purge() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("Purge");
  return 0;
}

uint32_t FakeTerminalPort::SetTimeouts(const platform::Timeouts& timeouts) {
  if (uint32_t error = Record("SetTimeouts", Step::kTimeouts)) return error;
  std::lock_guard<std::mutex> lock(mutex_);
  timeouts_ = timeouts;
  return 0;
}

uint32_t FakeTerminalPort::GetState(platform::LineSettings& settings) {
  if (uint32_t error = Record("GetState", Step::kGetState)) return error;
  std::lock_guard<std::mutex> lock(mutex_);
  // Until the first SetState the driver record is returned; after it, the record the session last
  // applied.
  settings = stateSet_ ? applied_ : driver;
  return 0;
}

uint32_t FakeTerminalPort::SetState(const platform::LineSettings& settings) {
  if (uint32_t error = Record("SetState", Step::kSetState)) return error;
  std::lock_guard<std::mutex> lock(mutex_);
  applied_ = settings;
  stateSet_ = true;
  return 0;
}

uint32_t FakeTerminalPort::CreateReadEvent() {
  return Record("CreateReadEvent", Step::kReadEvent);
}

uint32_t FakeTerminalPort::CreateWriteEvent() {
  return Record("CreateWriteEvent", Step::kWriteEvent);
}

uint32_t FakeTerminalPort::Read(uint8_t* buffer, size_t capacity, size_t* got) {
  *got = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  ++readsWaiting_;
  changed_.notify_all();
  changed_.wait(lock, [&] {
    return interrupted_ || !incoming_.empty() || readFailure_ != 0;
  });
  --readsWaiting_;
  // An interrupt wins even over waiting bytes, and those bytes stay queued for a read after the
  // next Open.
  if (interrupted_) return platform::kErrorOperationAborted;
  if (incoming_.empty()) return readFailure_;
  const size_t count = std::min(capacity, incoming_.size());
  std::copy_n(incoming_.begin(), count, buffer);
  incoming_.erase(incoming_.begin(), incoming_.begin() + count);
  *got = count;
  return 0;
}

uint32_t FakeTerminalPort::Write(const uint8_t* buffer, size_t count,
                                 size_t* written) {
  *written = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  ++writesHeld_;
  changed_.notify_all();
  changed_.wait(lock,
                [&] { return interrupted_ || writesCancelled_ || !held_; });
  --writesHeld_;
  if (interrupted_ || writesCancelled_) return platform::kErrorOperationAborted;
  // A released write is always taken whole, so the session never sees a partial write here.
  written_.insert(written_.end(), buffer, buffer + count);
  *written = count;
  return 0;
}

void FakeTerminalPort::Interrupt() {
  std::lock_guard<std::mutex> lock(mutex_);
  interrupted_ = true;
  changed_.notify_all();
}

void FakeTerminalPort::CancelWrites() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("CancelWrites");
  writesCancelled_ = true;
  changed_.notify_all();
}

void FakeTerminalPort::AllowWrites() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("AllowWrites");
  // No notify here: no wait depends on writes being allowed again, and Write checks the flag on
  // its next call.
  writesCancelled_ = false;
}

void FakeTerminalPort::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("Close");
  open_ = false;
}

}  // namespace test
