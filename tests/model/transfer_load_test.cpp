// The load's request loop against a tester on the scripted port: which
// requests go out in which order, what ends a row, what ends the load, and
// what the document holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "config-tool/link/response_text.h"
#include "config-tool/model/item_catalogue.h"
#include "tests/model/doc_fixture.h"

namespace {

using test::Bytes;
using test::KeyOf;

Bytes Text(const std::string& text, size_t width) {
  Bytes bytes(text.begin(), text.end());
  bytes.resize(width, 0);
  return bytes;
}

// A tester without item 69 (NAK 4), without a current user (item 20
// answers NAK 5 at once), with five users, two sites, three download
// channels (the catalogue reads two) and a bare-board calibration block.
class LoadTest : public test::DocTest {
 protected:
  LoadTest() {
    auto& v = tester.values;
    v[{0, 0}] = Text("V4.12.03", 16);
    v[{1, 0}] = Text("PCB 712-B", 16);
    v[{2, 0}] = Text("KT20318475", 12);
    for (uint8_t i = 0; i < 4; ++i) v[{12, i}] = {static_cast<uint8_t>(i + 3)};
    for (uint8_t i = 0; i < 5; ++i) v[{21, i}] = Text("USER", 21);
    v[{31, 0}] = Text("MAIN WORKSHOP", 21);
    v[{31, 1}] = Text("STORES", 21);
    for (uint8_t i = 0; i < 3; ++i) v[{42, i}] = Bytes(6, i);
    for (uint8_t i = 0; i < 3; ++i) v[{63, i}] = {i};
    v[{13, 0}] = Bytes(250, 0xC5);
    tester.unknownItems = {69};
  }

  // The instances asked of one item, in order.
  std::vector<int> InstancesAsked(uint8_t item) const {
    std::vector<int> asked;
    for (const krp::RequestFrame& r : port.requests)
      if (r.item == item &&
          r.command == model::FindCatalogueEntry(item)->getCommand)
        asked.push_back(r.instance);
    return asked;
  }
};

TEST_F(LoadTest, ReadsRowByRowAndKeepsWhatTheTesterHas) {
  ASSERT_EQ(doc.ReadAllItems(), std::nullopt) << doc.link().messageText();
  EXPECT_EQ(HeldKeys(), (std::vector<std::string>{
                            "11.0", "0.0", "1.0", "2.0", "12.0", "12.1", "12.2",
                            "12.3", "21.0", "21.1", "21.2", "21.3", "21.4",
                            "31.0", "31.1", "42.0", "42.1", "63.0", "63.1"}));
  EXPECT_EQ(doc.recordCount(21), 5);
  EXPECT_EQ(doc.FindItem(2, 0)->length(), 12);

  // Every row but item 13's, in table order, each with its own command.
  std::vector<uint8_t> items;
  for (const krp::RequestFrame& r : port.requests) {
    if (r.command < krp::kGetText) continue;
    EXPECT_EQ(r.command, model::FindCatalogueEntry(r.item)->getCommand);
    if (items.empty() || items.back() != r.item) items.push_back(r.item);
  }
  std::vector<uint8_t> rows;
  for (const model::CatalogueEntry& row : model::CatalogueRows())
    if (row.item != model::kBareBoardItem) rows.push_back(row.item);
  EXPECT_EQ(items, rows);

  const std::map<uint8_t, std::vector<int>> asked = {
      {20, {0}},                 // NAK 5 on the first instance: no record
      {21, {0, 1, 2, 3, 4, 5}},  // five users, then NAK 5
      {42, {0, 1}},              // highest instance 1, though 2 exists
      {63, {0, 1}},              // likewise
      {69, {0}},                 // unknown item: NAK 4
      {68, {0}},
  };
  for (const auto& [item, instances] : asked)
    EXPECT_EQ(InstancesAsked(item), instances) << "item " << int{item};
}

TEST_F(LoadTest, BareBoardRowIsReadOnlyWithTheSettingValue) {
  for (int setting : {0, 5170391, 5170392}) {
    SCOPED_TRACE(setting);
    settings.bareBoardTest = setting;
    doc.DeleteContents();
    port.requests.clear();
    ASSERT_EQ(doc.ReadAllItems(), std::nullopt);
    doc.link().CloseSession();
    const bool on = setting == model::kBareBoardTestEnabled;
    EXPECT_EQ(InstancesAsked(13),
              on ? (std::vector<int>{0, 1}) : std::vector<int>{});
    EXPECT_EQ(doc.recordCount(13), on ? 1 : 0);
    // The row comes last.
    EXPECT_EQ(HeldKeys().back(), on ? "13.0" : "63.1");
  }
}

TEST_F(LoadTest, ConfigurationDateIsThePcTimeWhenTheSessionOpened) {
  std::vector<size_t> requestsBefore;
  localTime.onNow = [&] { requestsBefore.push_back(port.requests.size()); };
  ASSERT_EQ(doc.ReadAllItems(), std::nullopt);
  ASSERT_EQ(requestsBefore.size(), 1u);
  // The session start and its confirmation came before, no read yet.
  ASSERT_GE(requestsBefore[0], 2u);
  EXPECT_EQ(port.requests[requestsBefore[0] - 1].command, krp::kSessionConfirm);
  const model::ItemRecord& date = doc.records()[0];
  EXPECT_EQ(test::BytesOf(date),
            (Bytes{11, 0, 7, 0, 0x07, 0xE9, 0x03, 0x07, 0x0E, 0x05, 0x09}));
  // The window was repainted once the session stood, before the reads.
  ASSERT_GE(ui.events.size(), 2u);
  EXPECT_EQ(ui.events[0], "repaint");
  EXPECT_EQ(ui.events[1], "read 0.0 (1 held)");
}

TEST_F(LoadTest, OnlyNakFourOrFiveOfOneByteEndsARow) {
  const struct {
    const char* name;
    Bytes nak;  // the answer to the read of instance 21.2
    const char* text;
  } cases[] = {
      {"reason 6",
       {krp::kNakWrongCommandForItem},
       "The PAT tester rejected the 'get user name (instance 21.2)' "
       "request.\r\n\r\nThe command/item combination is incorrect (eg "
       "attempt to set a string with an integer value)"},
      {"reason 5 with a second byte",
       {krp::kNakNoSuchInstance, 0},
       "The PAT tester rejected the 'get user name (instance 21.2)' "
       "request.\r\n\r\nInvalid response data size 2 for received NAK"},
      {"no reason",
       {},
       "The PAT tester rejected the 'get user name (instance 21.2)' "
       "request.\r\n\r\nInvalid response data size 0 for received NAK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc.DeleteContents();
    port.requests.clear();
    tester.nakOn[{21, 2}] = c.nak;
    EXPECT_EQ(doc.ReadAllItems(), c.text);
    doc.link().CloseSession();
    // The load stopped there; what it read before stays.
    EXPECT_EQ(GetKeys().back(), "21.2");
    EXPECT_EQ(HeldKeys().back(), "21.1");
    EXPECT_EQ(doc.recordCount(21), 2);
  }
}

TEST_F(LoadTest, SilenceIsNeverTakenForTheEndOfARow) {
  // Item 30 (the row before) has no instance 0 and ends with NAK 5. The
  // read of 31.0 then hears no answer of its own, only silence, or the
  // tester repeating its NAK 5 to the read before: neither ends row 31.
  for (bool lateNak : {false, true}) {
    SCOPED_TRACE(lateNak ? "late NAK 5" : "silence");
    doc.DeleteContents();
    port.requests.clear();
    tester.silentOn.clear();
    (lateNak ? tester.lateNakFiveOn : tester.silentOn) = {{31, 0}};
    EXPECT_EQ(doc.ReadAllItems(),
              "No valid response received for the 'get site name (instance "
              "31.0)' command.\r\n\r\nRetries have been exhausted.");
    doc.link().CloseSession();
    EXPECT_EQ(InstancesAsked(30), std::vector<int>{0});
    EXPECT_EQ(HeldKeys().back(), "21.4");
    EXPECT_EQ(GetKeys().back(), "31.0");
  }
}

TEST_F(LoadTest, NoSessionMeansNoRecords) {
  port.onRequest = nullptr;  // the tester is switched off
  const auto text = doc.ReadAllItems();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->rfind("The tester is not responding.", 0), 0u) << *text;
  EXPECT_TRUE(doc.records().empty());
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(LoadTest, A256thValueOfOneItemEndsTheLoadWithItsOwnText) {
  // A tester that answers every instance of the OEM codes, 0 to 255.
  for (unsigned i = 0; i < 256; ++i)
    tester.values[{12, static_cast<uint8_t>(i)}] = {static_cast<uint8_t>(i)};
  const auto text = doc.ReadAllItems();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text,
            "The tester holds more values of the 'OEM code' item than a "
            "configuration can keep.\r\n\r\nA configuration keeps at most "
            "255 values of one item; the value of instance 12.255 is one too "
            "many.");
  EXPECT_EQ(doc.recordCount(12), 255);
  EXPECT_EQ(doc.records().size(), 4u + 255u);
  // Instance 255 was the last request; no instance 256 (or 0 again).
  EXPECT_EQ(InstancesAsked(12).size(), 256u);
  EXPECT_EQ(GetKeys().back(), "12.255");
}

TEST_F(LoadTest, ALoadTooBigForAFileIsNotSavedIntoOne) {
  // Nine lists of 255 entries: 2295 records and more, where a .cfg file
  // holds 2000 at most. Saved, it could never be opened again.
  for (uint8_t item : {21, 22, 23, 24, 31, 33, 37, 65, 68})
    for (unsigned i = 0; i < 255; ++i)
      tester.values[{item, static_cast<uint8_t>(i)}] = {1};
  ASSERT_EQ(doc.ReadAllItems(), std::nullopt);
  ASSERT_GT(doc.records().size(), 2000u);
  const std::string path = PathOf("site.cfg");
  const Bytes old = test::ByteWriter().Header(0).bytes;
  WriteBytes(path, old);
  doc.SetModifiedFlag(true);
  EXPECT_FALSE(doc.DoSave(path.c_str()));
  EXPECT_NE(doc.GetFileErrorText().find("cannot be opened again"),
            std::string::npos)
      << doc.GetFileErrorText();
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetPathName(), "");
}

}  // namespace
