// The document without a tester: finding records, the rows offered for
// sending, what DeleteContents keeps, the port setting, and opening and
// saving files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config-tool/model/item_catalogue.h"
#include "framework/cfile_mirror.h"
#include "tests/model/doc_fixture.h"

namespace {

using test::Bytes;
using test::ByteWriter;
using test::DocTest;

// Item 12 has three records with instances 0, 1 and 3, and item 21 has two records that share
// instance 0.
TEST_F(DocTest, FindItemMatchesItemAndInstanceFirstRecordFirst) {
  OpenRecords({{12, 0, {2}},
               {12, 1, {7}},
               {12, 3, {9}},
               {21, 0, {'A'}},
               {21, 0, {'B'}}});
  ASSERT_EQ(doc.recordCount(12), 3);
  const struct {
    uint8_t item, instance;
    int firstByte;  // -1: no record
  } cases[] = {
      {12, 0, 2},   {12, 1, 7},  {12, 3, 9},
      {12, 2, -1},   // the counter of item 12 is 3, instance 2 is not held
      {21, 0, 'A'},  // a duplicate pair finds the earlier record
      {21, 1, -1},  {30, 0, -1},  // an item without records
  };
  // A firstByte of -1 expects no record; otherwise ASSERT_NE stops the case before the null
  // pointer would be read.
  for (const auto& c : cases) {
    SCOPED_TRACE(test::KeyOf(c.item, c.instance));
    const model::ItemRecord* found = doc.FindItem(c.item, c.instance);
    if (c.firstByte < 0) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->data()[0], c.firstByte);
    }
  }
}

// Entries come in catalogue-table order, not record order: item 13 is opened before 67 and 20 but
// listed last, and each text counts the held records of its item, so five users give "(5 items)".
TEST_F(DocTest, NextSendableEntryWalksTheSendableRowsInTableOrder) {
  // Identity, date and unknown items are held but never offered; item 13
  // is offered here (the selection dialog applies the bare-board gate).
  std::vector<test::RecordSpec> records = {
      {11, 0, Bytes(7, 0)}, {0, 0, {'V'}}, {12, 0, {1}}, {99, 0, {}},
      {13, 0, {1}},         {13, 1, {2}},  {67, 0, {3}}, {20, 0, {1}}};
  for (uint8_t user = 0; user < 5; ++user) records.push_back({21, user, {'U'}});
  OpenRecords(records);
  // The flags are computed from the records just opened before sendable and NextSendableEntry are
  // asked.
  doc.ComputeSendable();
  for (uint8_t item : {0, 11, 12, 99, 30}) EXPECT_FALSE(doc.sendable(item));

  struct Entry {
    int item;
    std::string text;
    int group;
    int nextRow;
  };
  const std::vector<Entry> want = {
      {20, "Set currently selected user (1 item)", 1, 5},
      {21, "Set user names (5 items)", 1, 6},
      {67, "Set all extio test settings (1 item)", 4, 17},
      {13, "Set bareboard testing calibration (2 items)", 8, 41},
  };
  std::vector<Entry> got;
  int row = 0;
  // Each call searches from row, moves row past the entry it returns and fills item and text;
  // group 0 ends the walk, and nextRow keeps where row stood, so after item 20 the search resumes
  // at row 5.
  for (;;) {
    int item = -1;
    std::string text;
    const uint8_t group = doc.NextSendableEntry(row, item, text);
    if (group == 0) break;
    got.push_back({item, text, group, row});
  }
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].item, want[i].item);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_EQ(got[i].group, want[i].group);
    EXPECT_EQ(got[i].nextRow, want[i].nextRow);
  }
  // Past the terminating row, and asked again from there.
  EXPECT_EQ(row, static_cast<int>(model::kCatalogueRows) + 1);
  // Once row is past the last table row, another call still returns 0 rather than running on.
  int item = -1;
  std::string text;
  EXPECT_EQ(doc.NextSendableEntry(row, item, text), 0);
}

// DeleteContents empties the records and their counts but keeps the port, the selection and the
// modified flag; COM7 is the fixture's stored setting, and SetCommPort writes the new port to the
// settings at once.
TEST_F(DocTest, DeleteContentsKeepsPortChoiceAndFlags) {
  EXPECT_EQ(doc.commPort(), "COM7");  // read from the settings
  OpenRecords({{20, 0, {1}}, {21, 0, {'A'}}});
  doc.SetSelected(21, true);
  doc.SetModifiedFlag(true);
  doc.SetCommPort("COM3");
  EXPECT_EQ(settings.written, std::vector<std::string>{"COM3"});

  doc.DeleteContents();
  EXPECT_TRUE(doc.records().empty());
  EXPECT_EQ(doc.recordCount(20), 0);
  EXPECT_EQ(doc.recordCount(21), 0);
  EXPECT_EQ(doc.FindItem(20, 0), nullptr);
  EXPECT_EQ(doc.commPort(), "COM3");
  EXPECT_TRUE(doc.selected(21));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocTest, FileThatFailsToReadLeavesTheDocumentEmptyUntitledUnmodified) {
  // Each detail names the byte where reading failed: record 2 starts at 14 + 6 = 20 after the
  // header and a 5-byte record with one data byte, and the cut file ends at 14 + 5 + 2 = 21 while
  // its length field claims 5 data bytes.
  const struct {
    const char* name;
    Bytes file;
    const char* detail;
  } cases[] = {
      {"version 2", ByteWriter().Header(1, 2).Record(20, 0, {5}).bytes,
       "format version at byte 4 is 2"},
      {"data length 251",
       ByteWriter()
           .Header(2)
           .Record(20, 0, {5})
           .Record(50, 0, Bytes(251, 7))
           .bytes,
       "record 2 (at byte 20) has 251 data bytes"},
      {"cut inside the data",
       ByteWriter().Header(1).U8(0).U8(20).U8(0).U16(5).Raw({1, 2}).bytes,
       "ends at byte 21, inside the data of record 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an opened and modified document, so the test sees that a failed read
    // resets it.
    OpenRecords({{11, 0, Bytes(7, 1)}, {20, 0, {1}}});
    doc.SetModifiedFlag(true);
    const std::string path = PathOf("damaged.cfg");
    WriteBytes(path, c.file);

    // Once the file was opened and its reading failed, the earlier contents are already gone:
    // records, title, path and flag all go back to an empty untitled document.
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    EXPECT_NE(doc.GetFileErrorText().find(c.detail), std::string::npos)
        << doc.GetFileErrorText();
    EXPECT_TRUE(doc.records().empty());
    EXPECT_EQ(doc.recordCount(20), 0);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
  }
}

// A file that cannot be opened fails before anything is replaced, so the earlier records, path,
// title and modified flag all remain.
TEST_F(DocTest, FileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
  OpenRecords({{20, 0, {1}}});
  doc.SetModifiedFlag(true);
  const std::string missing = PathOf("missing.cfg");
  EXPECT_FALSE(doc.OnOpenDocument(missing.c_str()));
  EXPECT_NE(doc.GetFileErrorText().find(missing), std::string::npos);
  EXPECT_EQ(HeldKeys(), std::vector<std::string>{"20.0"});
  EXPECT_EQ(doc.GetTitle(), "open.cfg");
  EXPECT_EQ(doc.GetPathName(), PathOf("open.cfg"));
  EXPECT_TRUE(doc.IsModified());
}

// DoSave takes over the path and title and clears the modified flag only after the file is fully
// written.
TEST_F(DocTest, SaveAsTakesTheFileOnlyWhenItIsWritten) {
  OpenRecords({{20, 0, {5}}});
  doc.SetModifiedFlag(true);
  const std::string path = PathOf("site.cfg");
  const Bytes old = ByteWriter().Header(0).bytes;
  WriteBytes(path, old);

  // A folder where the new file would be written: the save fails at its
  // first step, and the old file, path and flag stay.
  std::filesystem::create_directory(path + CMirrorFile::kTempSuffix);
  // The folder at the temporary path stops the save before the target is touched.
  EXPECT_FALSE(doc.DoSave(path.c_str()));
  EXPECT_NE(doc.GetFileErrorText().find(path), std::string::npos);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(doc.GetPathName(), PathOf("open.cfg"));
  EXPECT_TRUE(doc.IsModified());

  // With the folder gone the same save succeeds, writing a header with a count of 1 and the one
  // record.
  std::filesystem::remove(path + CMirrorFile::kTempSuffix);
  ASSERT_TRUE(doc.DoSave(path.c_str())) << doc.GetFileErrorText();
  EXPECT_EQ(ReadBytes(path), ByteWriter().Header(1).Record(20, 0, {5}).bytes);
  EXPECT_EQ(doc.GetPathName(), path);
  EXPECT_EQ(doc.GetTitle(), "site.cfg");
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
