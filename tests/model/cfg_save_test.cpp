// Saving: a realistic configuration survives the round trip, and a save
// that fails at any point leaves the file it was to replace untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "config-tool/model/cfg_format.h"
#include "config-tool/model/date_time_block.h"
#include "config-tool/model/item_catalogue.h"
#include "framework/cfile_mirror.h"
#include "tests/model/cfg_fixture.h"

namespace {

using test::Bytes;
using test::ByteWriter;
using test::CfgFileTest;
using test::FailingMirrorFile;

Bytes Text(const char* text, size_t width) {
  Bytes field(width, 0);
  std::memcpy(field.data(), text, std::strlen(text));
  return field;
}

Bytes Block(size_t size, uint8_t seed) {
  Bytes block(size);
  for (size_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(seed + i);
  return block;
}

// What a load from a tester yields: the configuration date, the identity,
// lists of users and sites, settings blocks, and one record of an item
// that the catalogue does not know (as a file may hold).
model::ItemRecordList RealisticConfiguration() {
  model::ItemRecordList records;
  uint8_t date[model::kDateTimeBlockBytes];
  model::EncodeDateTimeBlock({2025, 3, 7, 14, 5, 9}, date);
  test::Append(records, model::kDateTimeItem, 0, Bytes(date, date + 7));
  test::Append(records, 0, 0, Text("V2.31", 12));
  test::Append(records, 1, 0, Text("HW C", 12));
  test::Append(records, 2, 0, Text("PT0012345", 12));
  for (uint8_t oem = 0; oem < 4; ++oem) test::Append(records, 12, oem, {oem});
  test::Append(records, 20, 0, {1});
  const char* users[] = {"ADMIN", "J SMITH", "A N OTHER", "TEMP", "NIGHTS"};
  for (uint8_t i = 0; i < 5; ++i)
    test::Append(records, 21, i, Text(users[i], 16));
  for (uint8_t i = 0; i < 5; ++i) test::Append(records, 23, i, {i});
  test::Append(records, 31, 0, Text("HEAD OFFICE", 20));
  test::Append(records, 67, 0, Block(40, 0x10));
  test::Append(records, 67, 1, Block(40, 0x80));
  test::Append(records, 42, 0, Block(64, 1));
  test::Append(records, 42, 1, Block(64, 2));
  test::Append(records, 56, 0, Text("", 24));
  test::Append(records, 13, 0, Block(250, 0xF0));
  test::Append(records, 99, 7, {});
  return records;
}

size_t FileSizeOf(const model::ItemRecordList& records) {
  size_t size = model::kCfgHeaderBytes;
  for (const model::ItemRecordPtr& r : records.records()) size += 1 + r->size();
  return size;
}

TEST_F(CfgFileTest, RealisticConfigurationRoundTrips) {
  const model::ItemRecordList saved = RealisticConfiguration();
  const std::string path = PathOf("site.cfg");
  std::string error;
  ASSERT_TRUE(model::WriteConfigFile(path, saved, error)) << error;
  const Bytes file = ReadBytes(path);
  EXPECT_EQ(file.size(), FileSizeOf(saved));
  EXPECT_FALSE(std::filesystem::exists(path + CMirrorFile::kTempSuffix));

  model::ItemRecordList loaded;
  ASSERT_TRUE(model::ReadConfigFile(path, loaded, error)) << error;
  ASSERT_EQ(loaded.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(test::BytesOf(loaded[i]), test::BytesOf(saved[i])) << i;
  }
  for (int item = 0; item < 256; ++item) {
    EXPECT_EQ(loaded.CountOf(static_cast<uint8_t>(item)),
              saved.CountOf(static_cast<uint8_t>(item)))
        << item;
  }
  // Saved again, the configuration gives the same bytes, over the old file.
  ASSERT_TRUE(model::WriteConfigFile(path, loaded, error)) << error;
  EXPECT_EQ(ReadBytes(path), file);
}

TEST_F(CfgFileTest, SavingReplacesALongerFileCompletely) {
  const std::string path = PathOf("old.cfg");
  WriteBytes(path, Bytes(5000, 0xAA));
  std::string error;
  ASSERT_TRUE(model::WriteConfigFile(path, {}, error)) << error;
  EXPECT_EQ(ReadBytes(path).size(), model::kCfgHeaderBytes);
}

TEST_F(CfgFileTest, FailedSaveLeavesTheOldFileAsItWas) {
  const model::ItemRecordList records = RealisticConfiguration();
  const uint64_t size = FileSizeOf(records);
  const struct {
    const char* name;
    uint64_t failAt;
    bool failFlush;
    bool tempBlocked;  // a folder sits where the new file would be created
  } cases[] = {
      {"new file cannot be created", UINT64_MAX, false, true},
      {"first byte", 0, false, false},
      {"inside the header", 9, false, false},
      {"inside a record's data", model::kCfgHeaderBytes + 12 + 3, false, false},
      {"last byte", size - 1, false, false},
      {"flush to the disk", UINT64_MAX, true, false},
  };
  const Bytes old = ByteWriter().Header(1).Record(20, 0, {5}).bytes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool existed : {true, false}) {
      const std::string path = PathOf(existed ? "kept.cfg" : "new.cfg");
      const std::string temp = path + CMirrorFile::kTempSuffix;
      if (existed) WriteBytes(path, old);
      if (c.tempBlocked) std::filesystem::create_directory(temp);

      FailingMirrorFile file;
      file.failAt = c.failAt;
      file.failFlush = c.failFlush;
      std::string error;
      EXPECT_FALSE(model::WriteConfigFile(file, path, records, error));
      EXPECT_NE(error.find(path), std::string::npos) << error;
      if (existed) {
        EXPECT_EQ(ReadBytes(path), old);
      } else {
        EXPECT_FALSE(std::filesystem::exists(path));
      }
      // The half-written new file is gone; a folder that was in its way is
      // not ours to remove.
      EXPECT_EQ(std::filesystem::exists(temp), c.tempBlocked);
      std::filesystem::remove(temp);
    }
  }
}

TEST_F(CfgFileTest, FailedReplaceRemovesTheNewFile) {
  // A folder cannot be replaced by a file: everything is written, the last
  // step fails, and the folder stays.
  const std::string path = PathOf("folder.cfg");
  std::filesystem::create_directory(path);
  std::string error;
  EXPECT_FALSE(model::WriteConfigFile(path, RealisticConfiguration(), error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_FALSE(std::filesystem::exists(path + CMirrorFile::kTempSuffix));
}

TEST_F(CfgFileTest, SaveIntoAMissingFolderFailsCleanly) {
  const std::string path = PathOf("no-such-folder/site.cfg");
  std::string error;
  EXPECT_FALSE(model::WriteConfigFile(path, RealisticConfiguration(), error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

}  // namespace
