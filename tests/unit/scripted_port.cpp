/*
 * Implements the scripted port. Calls are logged in calls, reads are taken in order from the reads
 * deque, and each Write is kept whole in writes while its characters go through CollectRequest.
 * CollectRequest decodes each finished request frame and hands it to onRequest. Because the
 * responder runs inside Write, its answers are queued before the link's next Read. Each silent
 * read step costs 100 ms on the shared fake clock.
 */
#include "tests/unit/scripted_port.h"

#include <algorithm>
#include <cstring>

namespace test {

void ScriptedPort::Answer(uint8_t sequence, uint8_t code,
                          std::vector<uint8_t> data) {
  Queue(krp::EncodeResponseFrame({sequence, code, std::move(data)}));
}

uint32_t ScriptedPort::Open(const std::string& devicePath) {
  calls.push_back("Open " + devicePath);
  // Open is logged even when it fails, and IsOpen then stays false.
  if (openError != 0) return openError;
  open_ = true;
  return 0;
}

uint32_t ScriptedPort::DisableEvents() {
  calls.push_back("DisableEvents");
  return 0;
}

uint32_t ScriptedPort::SetupQueues(uint32_t in, uint32_t out) {
  calls.push_back("SetupQueues " + std::to_string(in) + " " +
                  std::to_string(out));
  return setupQueuesError;
}

uint32_t ScriptedPort::Purge() {
  calls.push_back("Purge");
  reads.clear();  // the driver's queue; the link's own buffer survives
  return 0;
}

uint32_t ScriptedPort::SetTimeouts(const platform::Timeouts& t) {
  calls.push_back("SetTimeouts");
  timeouts = t;
  return 0;
}

uint32_t ScriptedPort::GetState(platform::LineSettings& settings) {
  calls.push_back("GetState");
  // A driver's record with everything off, so the test sees what the link
  // sets.
  settings = platform::LineSettings{};
  settings.baudRate = 115200;
  settings.outX = settings.inX = settings.dtrOn = settings.rtsOn = false;
  return 0;
}

uint32_t ScriptedPort::SetState(const platform::LineSettings& settings) {
  calls.push_back("SetState " + std::to_string(settings.baudRate));
  // A failing SetState is logged but changes neither applied nor rates.
  if (setStateError != 0) return setStateError;
  applied = settings;
  rates.push_back(settings.baudRate);
  return 0;
}

uint32_t ScriptedPort::Read(uint8_t* buffer, size_t capacity, size_t* got) {
  *got = 0;
  if (reads.empty()) {
    ++readSteps;
    clock_.now += 100;
    return 0;
  }
  // A chunk larger than the buffer is given out over several reads: 10 bytes with a capacity of 4
  // come as 4, 4 and 2, and the chunk leaves the queue only once it is empty.
  ReadChunk& chunk = reads.front();
  if (chunk.error != 0) {
    const uint32_t error = chunk.error;
    reads.pop_front();
    return error;
  }
  if (chunk.bytes.empty()) {
    reads.pop_front();
    ++readSteps;
    clock_.now += 100;
    return 0;
  }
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
  // A failing write is neither kept in writes nor scanned for frames.
  if (writeError != 0) return writeError;
  size_t accept = count;
  if (!writeLimits.empty()) {
    accept = std::min(count, writeLimits.front());
    writeLimits.pop_front();
  }
  writes.emplace_back(reinterpret_cast<const char*>(buffer), accept);
  *written = accept;
  // Only the accepted characters reach the frame collector, so the link has to write the rest
  // again. pendingText_ carries a partly written frame over to the next Write.
  CollectRequest(buffer, accept);
  return 0;
}

void ScriptedPort::Close() {
  calls.push_back("Close");
  open_ = false;
}

// Gathers written characters into frames; wake-up bytes and other
// non-frame text never decode and are dropped at the terminator.
void ScriptedPort::CollectRequest(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c != krp::kFrameTerminator) {
      // Any character that is neither a hex digit nor the terminator discards the text gathered so
      // far.
      if (krp::HexDigitValue(bytes[i]) >= 0)
        pendingText_.push_back(c);
      else
        pendingText_.clear();
      continue;
    }
    krp::RequestFrame frame;
    const bool valid = krp::DecodeRequestFrame(pendingText_, frame) == 0;
    pendingText_.clear();
    if (!valid) continue;
    requests.push_back(frame);
    if (onRequest) onRequest(frame);
  }
}

}  // namespace test
