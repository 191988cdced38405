// The bytes that the .cfg writer puts into a file.
#include <gtest/gtest.h>

#include "config-tool/model/cfg_format.h"
#include "config-tool/model/date_time_block.h"
#include "config-tool/model/item_catalogue.h"
#include "tests/model/cfg_fixture.h"

namespace {

using test::Bytes;
using test::CfgFileTest;

// Returns the bytes from index from to the end, or an empty vector when from lies past the end, so
// a file shorter than expected fails the comparison instead of reading out of range.
Bytes Tail(const Bytes& bytes, size_t from) {
  return from <= bytes.size() ? Bytes(bytes.begin() + from, bytes.end())
                              : Bytes();
}

// An empty list gives the header alone, with its four record-count bytes at 10 to 13 all zero.
TEST_F(CfgFileTest, EmptyConfigurationIsTheFourteenByteHeader) {
  const std::string path = PathOf("empty.cfg");
  std::string error;
  ASSERT_TRUE(model::WriteConfigFile(path, {}, error)) << error;
  EXPECT_EQ(ReadBytes(path), (Bytes{0x0B, 0x41, 0x92, 0xC3, 0x01, 0x00, 0x00,
                                    0x00, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x00}));
}

// Each record is a zero marker, the item, the instance, a two-byte little-endian length and the
// data, so 5 bytes plus the data: 12 for the 7-byte date, 6 for item 20 and 5 for item 200 with
// none.
TEST_F(CfgFileTest, RecordsFollowTheHeaderEachBehindAZeroMarker) {
  model::DateTimeFields configured{2025, 3, 7, 14, 5, 9};
  uint8_t block[model::kDateTimeBlockBytes];
  model::EncodeDateTimeBlock(configured, block);
  model::ItemRecordList records;
  test::Append(records, model::kDateTimeItem, 0, Bytes(block, block + 7));
  test::Append(records, 20, 0, {0x05});
  test::Append(records, 200, 3, {});  // no catalogue row: written all the same

  const std::string path = PathOf("three.cfg");
  std::string error;
  ASSERT_TRUE(model::WriteConfigFile(path, records, error)) << error;
  const Bytes file = ReadBytes(path);
  ASSERT_EQ(file.size(), 14u + 12 + 6 + 5);
  // The record count starts at byte 10 of the header and counts records, not data bytes.
  EXPECT_EQ(file[10], 3) << "record count";
  EXPECT_EQ(Tail(file, 14),
            (Bytes{// the configuration date, 2025-03-07 14:05:09
                   0x00, 0x0B, 0x00, 0x07, 0x00, 0x07, 0xE9, 0x03, 0x07, 0x0E,
                   0x05, 0x09,
                   // item 20, instance 0, data 05
                   0x00, 0x14, 0x00, 0x01, 0x00, 0x05,
                   // item 200, instance 3, no data
                   0x00, 0xC8, 0x03, 0x00, 0x00}));
}

// 300 records of 250 data bytes each take 255 bytes; the item cycles through 21 to 27 and the
// instance is i / 7.
TEST_F(CfgFileTest, LengthIsLittleEndianAndCountCoversEveryRecord) {
  model::ItemRecordList records;
  for (int i = 0; i < 300; ++i) {
    test::Append(records, static_cast<uint8_t>(i % 7 + 21),
                 static_cast<uint8_t>(i / 7),
                 Bytes(250, static_cast<uint8_t>(i)));
  }
  const std::string path = PathOf("many.cfg");
  std::string error;
  ASSERT_TRUE(model::WriteConfigFile(path, records, error)) << error;
  const Bytes file = ReadBytes(path);
  // The last record comes from i = 299: item 299 % 7 + 21 = 26 and instance 299 / 7 = 42, with 250
  // = 0xFA as its length.
  ASSERT_EQ(file.size(), 14u + 300 * 255);
  // 300 is 0x012C, stored low byte first.
  EXPECT_EQ(Bytes(file.begin() + 10, file.begin() + 14),
            (Bytes{0x2C, 0x01, 0x00, 0x00}));  // 300
  // The last record: marker, item 26, instance 42, length FA 00.
  EXPECT_EQ(Bytes(file.end() - 255, file.end() - 250),
            (Bytes{0x00, 26, 42, 0xFA, 0x00}));
}

}  // namespace
