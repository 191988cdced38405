/*
 * Builds .cfg images byte by byte, apart from the writer under test, in a fresh temporary
 * directory per test, with whole-file read and write helpers. ByteWriter chains little-endian
 * fields: U16 and U32 are built from U8, and Header and Record from those. FailingMirrorFile
 * passes writes and flushes through to CMirrorFile until its chosen failure point.
 */
#include "tests/model/cfg_fixture.h"

#include <fstream>
#include <iterator>
#include <random>

namespace test {

ByteWriter& ByteWriter::U8(uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  return *this;
}

// Low byte first: 0x1234 gives 0x34 then 0x12. U8 drops all bits above the lowest 8.
ByteWriter& ByteWriter::U16(uint32_t value) { return U8(value).U8(value >> 8); }

ByteWriter& ByteWriter::U32(uint32_t value) {
  return U16(value).U16(value >> 16);
}

ByteWriter& ByteWriter::Raw(const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return *this;
}

// Fields land at bytes 0, 4, 6, 8 and 10, 14 bytes in all, so the first record starts at byte 14.
// A count of -1 is written as FF FF FF FF.
ByteWriter& ByteWriter::Header(int32_t count, uint32_t version,
                               uint32_t reserved, uint32_t constant,
                               uint32_t magic) {
  return U32(magic).U16(version).U16(reserved).U16(constant).U32(
      static_cast<uint32_t>(count));
}

ByteWriter& ByteWriter::Record(uint8_t item, uint8_t instance,
                               const Bytes& data) {
  // Five header bytes come before the data. A size above 65535 keeps only its low 16 bits.
  return U8(0).U8(item).U8(instance).U16(data.size()).Raw(data);
}

CfgFileTest::CfgFileTest() {
  std::random_device random;
  dir = std::filesystem::temp_directory_path() /
        ("model_test_" + std::to_string(random()));
  std::filesystem::create_directories(dir);
}

CfgFileTest::~CfgFileTest() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string CfgFileTest::PathOf(const std::string& name) const {
  return (dir / name).string();
}

void CfgFileTest::WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // An ASSERT in a helper ends only the helper; the calling test goes on.
  ASSERT_TRUE(out.good()) << path;
}

Bytes CfgFileTest::ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in),
               std::istreambuf_iterator<char>());
}

bool FailingMirrorFile::Write(const void* buffer, size_t count) {
  // From position 10 with failAt 12, a 5-byte write stores 2 bytes and then fails.
  if (GetPosition() + count <= failAt) {
    return CMirrorFile::Write(buffer, count);
  }
  CMirrorFile::Write(buffer, static_cast<size_t>(failAt - GetPosition()));
  Fail("the disk is full");
  return false;
}

bool FailingMirrorFile::Flush() {
  if (!failFlush) return CMirrorFile::Flush();
  Fail("the disk is full");
  return false;
}

model::ItemRecordPtr MakeRecord(uint8_t item, uint8_t instance,
                                const Bytes& data) {
  model::ItemRecordPtr record(model::ItemRecord::Create(
      item, instance, data.data(), static_cast<uint16_t>(data.size())));
  // EXPECT rather than ASSERT, so a null record still reaches the caller; Append then stops on it.
  EXPECT_TRUE(record) << "record of " << data.size() << " bytes refused";
  return record;
}

void Append(model::ItemRecordList& list, uint8_t item, uint8_t instance,
            const Bytes& data) {
  model::ItemRecordPtr record = MakeRecord(item, instance, data);
  ASSERT_TRUE(record);
  ASSERT_TRUE(list.Append(std::move(record)));
}

Bytes BytesOf(const model::ItemRecord& record) {
  return Bytes(record.bytes(), record.bytes() + record.size());
}

}  // namespace test
