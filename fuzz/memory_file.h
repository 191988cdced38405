// A CFile over bytes in memory: reads serve a given buffer, writes append
// to a vector. Enough for an archive, without touching the disk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/cfile.h"

namespace fuzz {

class MemoryFile : public CFile {
 public:
  MemoryFile() = default;
  MemoryFile(const uint8_t* bytes, size_t size) : bytes_(bytes, bytes + size) {}

  size_t Read(void* buffer, size_t count) override {
    const size_t take = std::min(count, bytes_.size() - position_);
    if (take > 0) std::memcpy(buffer, bytes_.data() + position_, take);
    position_ += take;
    return take;
  }
  bool Write(const void* buffer, size_t count) override {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    bytes_.insert(bytes_.end(), bytes, bytes + count);
    return true;
  }
  bool Flush() override { return true; }
  bool Close() override { return true; }
  void Abort() override {}

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace fuzz
