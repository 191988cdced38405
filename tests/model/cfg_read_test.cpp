// Reading .cfg files: every check of the reader, in order, and what the
// caller is left with.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "config-tool/model/cfg_format.h"
#include "framework/afx_exceptions.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "tests/model/cfg_fixture.h"

namespace {

using test::Bytes;
using test::ByteWriter;
using test::CfgFileTest;

// Outcome.cause holds this when LoadConfigRecords returned without throwing.
constexpr int kRead = -1;  // no exception: the file was read

struct Outcome {
  int cause = kRead;
  std::string detail;
};

// Runs the reader over the archive of a file, as a document's Serialize
// does, and catches what it raises.
Outcome LoadThroughArchive(const std::string& path,
                           model::ItemRecordList& records) {
  // Only CArchiveException is caught, so any other exception, such as the memory one, leaves this
  // helper and fails the test.
  CFile file;
  EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead)) << path;
  CArchive archive(&file, CArchive::load);
  try {
    model::LoadConfigRecords(archive, records);
  } catch (const CArchiveException& e) {
    return {e.m_cause, e.m_strDetail};
  }
  return {};
}

// n records spread over the items so that none has more than 255.
Bytes ManyRecords(int count, int declared) {
  // Item i % 200 and instance i / 200: 2000 records give each item at most 10, far below 255. The
  // data byte is i's low 8 bits.
  ByteWriter file;
  file.Header(declared);
  for (int i = 0; i < count; ++i) {
    file.Record(static_cast<uint8_t>(i % 200), static_cast<uint8_t>(i / 200),
                {static_cast<uint8_t>(i)});
  }
  return file.bytes;
}

// All records are item 21 with instance i cast to 8 bits, so a 256th record wraps to instance 0.
// At 9 bytes each, record 256 starts at 14 + 255 × 9 = 2309.
Bytes SameItem(int count) {
  ByteWriter file;
  file.Header(count);
  for (int i = 0; i < count; ++i) {
    file.Record(21, static_cast<uint8_t>(i), {'u', 's', 'e', 'r'});
  }
  return file.bytes;
}

// Takes a copy and cuts it to count bytes, to end a file inside a field.
Bytes FirstBytes(Bytes bytes, size_t count) {
  bytes.resize(count);
  return bytes;
}

struct ReadCase {
  const char* name;
  Bytes file;
  int cause;  // kRead or the archive exception's cause
  size_t records;
  const char* detail;  // part of the failure's text
};

// The header fills bytes 0 to 13, and record 1 begins at 14 with its 4-byte header from 15. A
// record with one data byte takes 6, so record 2 begins at 20. Record 1 declaring 5 bytes but
// holding 3 ends at 14 + 5 + 3 = 22.
std::vector<ReadCase> ReadCases() {
  const int kBad = CArchiveException::badIndex;
  const int kEnd = CArchiveException::endOfFile;
  const Bytes one = ByteWriter().Header(1).Record(20, 0, {5}).bytes;
  // Each field is checked as soon as it is read, so a bad version wins over the cut behind it. A
  // count above 2000 or a length above 250 is refused before what follows. A count of zero or
  // below reads no records, and bytes after the counted records are ignored.
  return {
      {"version 1", one, kRead, 1, ""},
      {"version 0 is read like 1",
       ByteWriter().Header(1, 0).Record(20, 0, {5}).bytes, kRead, 1, ""},
      {"version 2", ByteWriter().Header(1, 2).Record(20, 0, {5}).bytes, kBad, 0,
       "the format version at byte 4 is 2"},
      {"version 65535", ByteWriter().Header(0, 0xFFFF).bytes, kBad, 0,
       "the format version at byte 4 is 65535"},
      {"magic", ByteWriter().Header(0, 1, 0, 1000, 0xC392410C).bytes, kBad, 0,
       "the magic number at byte 0 is 0xC392410C"},
      {"reserved", ByteWriter().Header(0, 1, 1).bytes, kBad, 0,
       "the reserved field at byte 6 is 1"},
      {"constant", ByteWriter().Header(0, 1, 0, 1001).bytes, kBad, 0,
       "the format constant at byte 8 is 1001"},
      {"a bad version is found before the cut behind it",
       FirstBytes(ByteWriter().Header(0, 2).bytes, 6), kBad, 0,
       "format version"},
      {"count 2000", ManyRecords(2000, 2000), kRead, 2000, ""},
      {"count 2001 is refused before any record",
       ByteWriter().Header(2001).bytes, kBad, 0,
       "the record count at byte 10 is 2001, above the limit of 2000"},
      {"count 0 ignores the records behind it",
       ByteWriter().Header(0).Record(20, 0, {5}).bytes, kRead, 0, ""},
      {"negative count", ByteWriter().Header(-1).Record(20, 0, {5}).bytes,
       kRead, 0, ""},
      {"lowest count", ByteWriter().Header(INT_MIN).bytes, kRead, 0, ""},
      {"marker 1", ByteWriter().Header(1).U8(1).U8(20).U8(0).U16(1).U8(5).bytes,
       kBad, 0, "the marker of record 1 (at byte 14) is 1, not 0"},
      {"marker of the second record",
       ByteWriter().Header(2).Record(20, 0, {5}).U8(0xFF).bytes, kBad, 0,
       "the marker of record 2 (at byte 20) is 255"},
      {"length 250", ByteWriter().Header(1).Record(50, 0, Bytes(250, 7)).bytes,
       kRead, 1, ""},
      {"length 251", ByteWriter().Header(1).Record(50, 0, Bytes(251, 7)).bytes,
       kBad, 0, "record 1 (at byte 14) has 251 data bytes, above the limit"},
      {"length 65535",
       ByteWriter().Header(1).U8(0).U8(50).U8(0).U16(0xFFFF).bytes, kBad, 0,
       "has 65535 data bytes"},
      {"empty file", {}, kEnd, 0, "it ends at byte 0, inside the magic number"},
      {"cut inside the header", FirstBytes(ByteWriter().Header(0).bytes, 12),
       kEnd, 0,
       "it ends at byte 12, inside the record count, which needs 4 bytes "
       "from byte 10"},
      {"cut inside a record header",
       ByteWriter().Header(1).U8(0).U8(20).U8(0).bytes, kEnd, 0,
       "it ends at byte 17, inside the header of record 1 (at byte 14), "
       "which needs 4 bytes from byte 15"},
      {"cut inside the data",
       ByteWriter().Header(1).U8(0).U8(20).U8(0).U16(5).Raw({1, 2, 3}).bytes,
       kEnd, 0, "it ends at byte 22, inside the data of record 1"},
      {"fewer records than counted",
       ByteWriter().Header(2).Record(20, 0, {5}).bytes, kEnd, 0,
       "inside the marker of record 2"},
      {"trailing bytes are ignored",
       ByteWriter().Header(1).Record(20, 0, {5}).Raw({0xFF, 0x00, 0x01}).bytes,
       kRead, 1, ""},
      {"255 records of one item", SameItem(255), kRead, 255, ""},
      {"a 256th record of one item", SameItem(256), kBad, 0,
       "record 256 (at byte 2309) would be the 256th record of item 21"},
  };
}

// Every case reuses one path; WriteBytes truncates, so no case sees bytes left by the one before.
TEST_F(CfgFileTest, ReaderChecksEachFieldInOrder) {
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf("case.cfg");
    WriteBytes(path, c.file);

    model::ItemRecordList records;
    const Outcome outcome = LoadThroughArchive(path, records);
    EXPECT_EQ(outcome.cause, c.cause);
    // Finding an empty detail returns 0, never npos, so the succeeding cases pass this check.
    EXPECT_NE(outcome.detail.find(c.detail), std::string::npos)
        << outcome.detail;
    // Only successful reads compare the list here. Every failing case expects 0 records, which the
    // whole-file read below checks.
    if (c.cause == kRead) {
      EXPECT_EQ(records.size(), c.records);
    }

    // The whole-file form gives the same verdict and an empty list on
    // failure, with the file's name and the detail in its text.
    std::string error;
    // The extra record shows ReadConfigFile replacing the list, not adding to it, whether it
    // succeeds or fails.
    test::Append(records, 99, 0, {1});  // replaced either way
    EXPECT_EQ(model::ReadConfigFile(path, records, error), c.cause == kRead);
    EXPECT_EQ(records.size(), c.records);
    if (c.cause != kRead) {
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find(c.detail), std::string::npos) << error;
    }
  }
}

// Each record keeps item, instance, little-endian length and data, 4 + L bytes, e.g. 250, 9, 3, 0,
// 1, 2, 3. CountOf counts duplicates too.
TEST_F(CfgFileTest, RecordsAreKeptAsTheyStand) {
  // Unknown identifiers, duplicates and any order: nothing is checked
  // against the catalogue.
  const std::string path = PathOf("odd.cfg");
  WriteBytes(path, ByteWriter()
                       .Header(4, 0)
                       .Record(250, 9, {1, 2, 3})
                       .Record(21, 1, {'b'})
                       .Record(21, 1, {'b', 'b'})
                       .Record(0, 0, {})
                       .bytes);
  model::ItemRecordList records;
  std::string error;
  ASSERT_TRUE(model::ReadConfigFile(path, records, error)) << error;
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(test::BytesOf(records[0]), (Bytes{250, 9, 3, 0, 1, 2, 3}));
  EXPECT_EQ(test::BytesOf(records[1]), (Bytes{21, 1, 1, 0, 'b'}));
  EXPECT_EQ(test::BytesOf(records[2]), (Bytes{21, 1, 2, 0, 'b', 'b'}));
  EXPECT_EQ(test::BytesOf(records[3]), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(records.CountOf(21), 2);
  EXPECT_EQ(records.CountOf(250), 1);
  EXPECT_EQ(records.CountOf(20), 0);
}

// The writer puts down 2001 records, but the reader refuses a count above 2000. The failed read
// empties the list it was given, and the error names the count.
TEST_F(CfgFileTest, MoreThan2000RecordsAreWrittenButNotReadBack) {
  model::ItemRecordList records;
  for (int i = 0; i < 2001; ++i) {
    test::Append(records, static_cast<uint8_t>(i % 100),
                 static_cast<uint8_t>(i / 100), {});
  }
  const std::string path = PathOf("big.cfg");
  std::string error;
  ASSERT_TRUE(model::WriteConfigFile(path, records, error)) << error;
  EXPECT_FALSE(model::ReadConfigFile(path, records, error));
  EXPECT_TRUE(records.empty());
  EXPECT_NE(error.find("2001"), std::string::npos) << error;
}

// Neither a missing file nor a directory can be read. The prefilled list is emptied, and the error
// names the path.
TEST_F(CfgFileTest, FilesThatCannotBeReadLeaveNoRecords) {
  std::filesystem::create_directory(dir / "folder.cfg");
  const std::string paths[] = {PathOf("missing.cfg"), PathOf("folder.cfg")};
  for (const std::string& path : paths) {
    model::ItemRecordList records;
    test::Append(records, 20, 0, {5});
    std::string error;
    EXPECT_FALSE(model::ReadConfigFile(path, records, error)) << path;
    EXPECT_TRUE(records.empty()) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

}  // namespace
