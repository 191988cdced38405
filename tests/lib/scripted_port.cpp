/*
 * Implements an in-memory serial port. Every driver call takes one recursive mutex, logs itself
 * through Record and returns the failure code the test set for it. Reads come from the reads deque
 * of chunks: with a fake clock, an empty queue is a silent step that moves the clock on 100 ms.
 * Without a clock, Read waits on the condition variable until bytes, a failure or an interrupt
 * arrive. Writes wait while the port is held, take up to the next write limit, and feed
 * CollectRequest, which decodes whole request frames and passes each to onRequest so a responder
 * can queue answers.
 */
#include "tests/lib/scripted_port.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace test {

namespace {
// Upper bound for the two Wait helpers before they return false.
constexpr auto kPatience = std::chrono::seconds(5);
// The fake time one silent read step stands for.
constexpr uint64_t kReadStepMs = 100;
}  // namespace

using Lock = std::unique_lock<std::recursive_mutex>;

// clock_ stays null, so reads wait for delivered bytes.
ScriptedPort::ScriptedPort() = default;

// 115200 with every flow-control and line flag off, so a test can see which of these the code
// under test changes.
platform::LineSettings ScriptedPort::DriverRecord() {
  platform::LineSettings settings;
  settings.baudRate = 115200;
  settings.outX = settings.inX = settings.dtrOn = settings.rtsOn = false;
  return settings;
}

void ScriptedPort::Queue(const std::string& bytes) {
  Lock lock(mutex_);
  // Each Queue call is its own chunk. TakeRead takes only from the front chunk, so one Read never
  // returns bytes from two Queue calls.
  reads.push_back({bytes, 0});
  changed_.notify_all();
}

void ScriptedPort::Answer(uint8_t sequence, uint8_t code,
                          std::vector<uint8_t> data) {
  // The response is encoded to its text form and queued as one chunk.
  Queue(krp::EncodeResponseFrame({sequence, code, std::move(data)}));
}

void ScriptedPort::Deliver(const Bytes& bytes) {
  Lock lock(mutex_);
  // One stream of bytes, as a driver's queue: a read may take from bytes
  // delivered apart.
  if (reads.empty() || reads.back().bytes.empty())
    reads.push_back({"", 0});
  reads.back().bytes.append(bytes.begin(), bytes.end());
  changed_.notify_all();
}

void ScriptedPort::FailRead(uint32_t code) {
  Lock lock(mutex_);
  // Takes effect only once the queue is empty, because Read returns readFailure_ only when there
  // is nothing left to take.
  readFailure_ = code;
  changed_.notify_all();
}

void ScriptedPort::Hold(bool held) {
  Lock lock(mutex_);
  held_ = held;
  changed_.notify_all();
}

// Returns true once both conditions hold, or false after 5 s.
bool ScriptedPort::WaitForPendingRead() {
  Lock lock(mutex_);
  // A read that waits with nothing left to take started after the bytes
  // before it were taken and dispatched.
  return changed_.wait_for(
      lock, kPatience, [&] { return readsWaiting_ > 0 && reads.empty(); });
}

bool ScriptedPort::WaitForHeldWrite() {
  Lock lock(mutex_);
  // writesHeld_ counts writes parked in Write's wait.
  return changed_.wait_for(lock, kPatience, [&] { return writesHeld_ > 0; });
}

std::vector<std::string> ScriptedPort::CallLog() const {
  Lock lock(mutex_);
  return calls;
}

platform::LineSettings ScriptedPort::AppliedSettings() const {
  Lock lock(mutex_);
  return applied;
}

platform::Timeouts ScriptedPort::TimeoutsSet() const {
  Lock lock(mutex_);
  return timeouts;
}

ScriptedPort::Bytes ScriptedPort::AllWritten() const {
  Lock lock(mutex_);
  Bytes all;
  for (const std::string& w : writes) all.insert(all.end(), w.begin(), w.end());
  return all;
}

std::vector<size_t> ScriptedPort::WriteSizes() const {
  Lock lock(mutex_);
  std::vector<size_t> sizes;
  for (const std::string& w : writes) sizes.push_back(w.size());
  return sizes;
}

// Callers may already hold the lock; the recursive mutex lets this lock it again.
uint32_t ScriptedPort::Record(const std::string& call, uint32_t code) {
  Lock lock(mutex_);
  calls.push_back(call);
  return code;
}

uint32_t ScriptedPort::Open(const std::string& devicePath) {
  Lock lock(mutex_);
  // A nonzero openError is logged and returned, and the port stays closed. On success, a previous
  // Interrupt is cleared so the reopened port's reads and writes wait again.
  if (uint32_t error = Record("Open " + devicePath, openError)) return error;
  open_ = true;
  interrupted_ = false;
  return 0;
}

bool ScriptedPort::IsOpen() const {
  Lock lock(mutex_);
  return open_;
}

uint32_t ScriptedPort::DisableEvents() { return Record("DisableEvents", 0); }

uint32_t ScriptedPort::SetupQueues(uint32_t in, uint32_t out) {
  return Record("SetupQueues " + std::to_string(in) + " " + std::to_string(out),
                setupQueuesError);
}

uint32_t ScriptedPort::Purge() {
  Lock lock(mutex_);
  // Silence and failure chunks still queued are dropped with the bytes.
  reads.clear();  // the driver's queue; the link's own buffer survives
  return Record("Purge", 0);
}

uint32_t ScriptedPort::SetTimeouts(const platform::Timeouts& t) {
  Lock lock(mutex_);
  // The timeouts are kept only when the call succeeds.
  if (uint32_t error = Record("SetTimeouts", setTimeoutsError)) return error;
  timeouts = t;
  return 0;
}

uint32_t ScriptedPort::GetState(platform::LineSettings& settings) {
  Lock lock(mutex_);
  if (uint32_t error = Record("GetState", getStateError)) return error;
  // Until a SetState succeeds, this reports the driver record; after that, the last settings
  // applied.
  settings = stateSet_ ? applied : driver;
  return 0;
}

uint32_t ScriptedPort::SetState(const platform::LineSettings& settings) {
  Lock lock(mutex_);
  // On failure, nothing is applied and rates gains no entry.
  const uint32_t error =
      Record("SetState " + std::to_string(settings.baudRate), setStateError);
  if (error != 0) return error;
  applied = settings;
  stateSet_ = true;
  rates.push_back(settings.baudRate);
  return 0;
}

uint32_t ScriptedPort::CreateReadEvent() {
  return Record("CreateReadEvent", readEventError);
}

uint32_t ScriptedPort::CreateWriteEvent() {
  return Record("CreateWriteEvent", writeEventError);
}

// got is cleared first, so every failing read reports zero bytes.
uint32_t ScriptedPort::Read(uint8_t* buffer, size_t capacity, size_t* got) {
  *got = 0;
  Lock lock(mutex_);
  // Only the terminal's port, which has no clock, waits; the link's port goes straight to
  // TakeRead.
  if (clock_ == nullptr) {
    // Counted and notified before waiting, so WaitForPendingRead can see this read waiting.
    ++readsWaiting_;
    changed_.notify_all();
    changed_.wait(lock, [&] {
      return interrupted_ || !reads.empty() || readFailure_ != 0;
    });
    --readsWaiting_;
    // An interrupt wins over queued bytes and stays set until the next Open.
    if (interrupted_) return platform::kErrorOperationAborted;
    // Woken with an empty queue, so readFailure_ must be nonzero.
    if (reads.empty()) return readFailure_;
  }
  return TakeRead(buffer, capacity, got);
}

uint32_t ScriptedPort::TakeRead(uint8_t* buffer, size_t capacity,
                                size_t* got) {
  // An empty queue and an empty chunk with no error both count as silence.
  if (reads.empty() || (reads.front().bytes.empty() && reads.front().error == 0)) {
    // Silence: one read step passes with nothing.
    if (!reads.empty()) reads.pop_front();
    ++readSteps;
    // Only a fake clock moves; a queued silence in the terminal's port just returns zero bytes.
    if (clock_ != nullptr) clock_->now += kReadStepMs;
    return 0;
  }
  ReadChunk& chunk = reads.front();
  if (chunk.error != 0) {
    const uint32_t error = chunk.error;
    reads.pop_front();
    return error;
  }
  // For example, with capacity 4 and 10 bytes in the front chunk, 4 are taken and 6 stay at the
  // front.
  const size_t take = std::min(capacity, chunk.bytes.size());
  std::memcpy(buffer, chunk.bytes.data(), take);
  chunk.bytes.erase(0, take);
  if (chunk.bytes.empty()) reads.pop_front();
  *got = take;
  return 0;
}

uint32_t ScriptedPort::Write(const uint8_t* buffer, size_t count,
                             size_t* written) {
  *written = 0;
  Lock lock(mutex_);
  // The index is taken under the lock, so concurrent writes get distinct numbers.
  const int index = writeCalls_++;
  if (onWrite) {
    // Unlocking also lets other threads use the port while the hook runs.
    lock.unlock();  // the hook may use the port too
    onWrite(index);
    lock.lock();
  }
  // The lock is released only if the wait actually blocks, so WaitForHeldWrite sees this count
  // only while a write is really parked.
  ++writesHeld_;
  changed_.notify_all();
  changed_.wait(lock,
                [&] { return interrupted_ || writesCancelled_ || !held_; });
  --writesHeld_;
  // writeError is returned only after the hold is released.
  if (interrupted_ || writesCancelled_) return platform::kErrorOperationAborted;
  if (writeError != 0) return writeError;
  size_t accept = count;
  // Each limit is used once, in order; when the list is empty, a write takes all of its bytes.
  if (!writeLimits.empty()) {
    accept = std::min(count, writeLimits.front());
    writeLimits.pop_front();
  }
  // Only the accepted part is logged and collected; the rest is left for the caller to send again.
  writes.emplace_back(reinterpret_cast<const char*>(buffer), accept);
  *written = accept;
  CollectRequest(buffer, accept);
  return 0;
}

void ScriptedPort::Interrupt() {
  Lock lock(mutex_);
  interrupted_ = true;
  changed_.notify_all();
}

void ScriptedPort::CancelWrites() {
  Lock lock(mutex_);
  Record("CancelWrites", 0);
  // Every write aborts until AllowWrites clears this.
  writesCancelled_ = true;
  changed_.notify_all();
}

void ScriptedPort::AllowWrites() {
  Lock lock(mutex_);
  Record("AllowWrites", 0);
  writesCancelled_ = false;
}

void ScriptedPort::Close() {
  Lock lock(mutex_);
  Record("Close", 0);
  // The queues and the interrupt flag are left as they are.
  open_ = false;
}

// Gathers written characters into frames; wake-up bytes and other
// non-frame text never decode and are dropped at the terminator.
void ScriptedPort::CollectRequest(const uint8_t* bytes, size_t count) {
  // Hex digits gather across Write calls, so a frame split over several writes still decodes when
  // its terminator arrives. Any other character drops what was gathered.
  for (size_t i = 0; i < count; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c != krp::kFrameTerminator) {
      if (krp::HexDigitValue(bytes[i]) >= 0)
        pendingText_.push_back(c);
      else
        pendingText_.clear();
      continue;
    }
    krp::RequestFrame frame;
    // The gathered text excludes the terminator, which is the form DecodeRequestFrame takes.
    const bool valid = krp::DecodeRequestFrame(pendingText_, frame) == 0;
    pendingText_.clear();
    if (!valid) continue;
    requests.push_back(frame);
    // Called with the lock held from Write; a responder's Queue or Answer locks again recursively.
    if (onRequest) onRequest(frame);
  }
}

}  // namespace test
