/*
 * Implements the terminal's fake write. Each Write is kept as its own entry, sized call by call by
 * writeLimits, and WriteSizes and AllWritten read that log back per call or joined.
 */
#include "tests/unit/terminal/fake_serial_port.h"

#include <algorithm>

namespace test {

uint32_t FakeSerialPort::Write(const uint8_t* buffer, size_t count,
                               size_t* written) {
  const int index = static_cast<int>(writes.size());
  // The hook runs before the failure check, so it also sees a failing write, which leaves an empty
  // entry so that later indices keep counting.
  if (onWrite) onWrite(index);
  *written = 0;
  if (index == failWrite) {
    writes.emplace_back();
    return platform::kErrorOperationAborted;
  }
  size_t accepted = count;
  if (!writeLimits.empty()) {
    accepted = std::min(count, writeLimits.front());
    writeLimits.pop_front();
  }
  writes.emplace_back(buffer, buffer + accepted);
  *written = accepted;
  return platform::kOk;
}

std::vector<size_t> FakeSerialPort::WriteSizes() const {
  std::vector<size_t> sizes;
  for (const auto& w : writes) sizes.push_back(w.size());
  return sizes;
}

std::vector<uint8_t> FakeSerialPort::AllWritten() const {
  std::vector<uint8_t> all;
  for (const auto& w : writes) all.insert(all.end(), w.begin(), w.end());
  return all;
}

}  // namespace test
