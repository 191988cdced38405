// Files for the .cfg tests: a fresh directory per test, byte-level helpers
// to build files by hand (independent of the writer under test) and to
// read back what was written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "config-tool/model/item_record_list.h"
#include "framework/cfile_mirror.h"

namespace test {

using Bytes = std::vector<uint8_t>;

// Appends little-endian numbers and raw bytes.
struct ByteWriter {
  Bytes bytes;
  ByteWriter& U8(uint32_t value);
  ByteWriter& U16(uint32_t value);
  ByteWriter& U32(uint32_t value);
  ByteWriter& Raw(const Bytes& more);
  // Header with the given fields (the valid ones by default).
  ByteWriter& Header(int32_t count, uint32_t version = 1, uint32_t reserved = 0,
                     uint32_t constant = 1000, uint32_t magic = 0xC392410B);
  // Marker 0, item, instance, length and the data.
  ByteWriter& Record(uint8_t item, uint8_t instance, const Bytes& data);
};

class CfgFileTest : public ::testing::Test {
 protected:
  CfgFileTest();
  ~CfgFileTest() override;

  std::string PathOf(const std::string& name) const;
  static void WriteBytes(const std::string& path, const Bytes& bytes);
  static Bytes ReadBytes(const std::string& path);

  std::filesystem::path dir;
};

// A mirror file that fails on purpose: its writes from byte failAt on, or
// its flush to the disk.
class FailingMirrorFile : public CMirrorFile {
 public:
  uint64_t failAt = UINT64_MAX;
  bool failFlush = false;

  bool Write(const void* buffer, size_t count) override;
  bool Flush() override;
};

// A record holding data; fails the test on a refused allocation.
model::ItemRecordPtr MakeRecord(uint8_t item, uint8_t instance,
                                const Bytes& data);
void Append(model::ItemRecordList& list, uint8_t item, uint8_t instance,
            const Bytes& data);
// The record's 4 + L bytes.
Bytes BytesOf(const model::ItemRecord& record);

}  // namespace test
