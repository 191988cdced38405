// The send's and the clock's request loops against a tester on the
// scripted port: which records are written, in which order, how failed
// writes and the store request's answers end the send.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config-tool/link/response_text.h"
#include "config-tool/model/item_catalogue.h"
#include "tests/model/doc_fixture.h"

namespace {

using test::Bytes;
using test::KeyOf;

constexpr const char* kWarningTail =
    ".\r\n\r\nThe attached tester may be of a different type or running a "
    "different software version.\r\n\r\nPlease check the tester to ensure "
    "that it is configured as required.";

// A configuration as a file may hold it: the date and identity first,
// lists, an item the catalogue does not know, a bare-board block, a
// duplicate pair and an empty value; and a tester that holds the instances
// the send writes, in fields of its own sizes.
class SendTest : public test::DocTest {
 protected:
  SendTest() {
    tester.values[{20, 0}] = {0};
    for (uint8_t i = 0; i < 2; ++i) tester.values[{21, i}] = Bytes(21, 0);
    tester.values[{31, 0}] = Bytes(21, 0);
    tester.values[{13, 0}] = Bytes(250, 0);
    // A tester refuses an empty value (NAK 7); this one takes it, so that
    // the empty record goes as an ordinary write.
    tester.ackOn[{42, 0}] = {};
    OpenRecords({{11, 0, Bytes(7, 1)},
                 {0, 0, {'V', '4'}},
                 {1, 0, {'P'}},
                 {2, 0, {'K'}},
                 {12, 0, {3}},
                 {12, 1, {7}},
                 {20, 0, {1}},
                 {21, 0, {'A'}},
                 {21, 1, {'B'}},
                 {31, 0, {'S'}},
                 {99, 0, {9}},
                 {13, 0, Bytes(250, 0xC5)},
                 {21, 0, {'C'}},
                 {42, 0, {}}});
    doc.ComputeSendable();
  }

  void SelectAll() {
    for (unsigned item = 0; item < 256; ++item)
      doc.SetSelected(static_cast<uint8_t>(item), true);
  }

  // Each value write as "command item.instance data-size".
  std::vector<std::string> Writes() const {
    std::vector<std::string> writes;
    for (const krp::RequestFrame& r : tester.writes)
      writes.push_back(std::to_string(r.command) + " " +
                       KeyOf(r.item, r.instance) + " " +
                       std::to_string(r.data.size()));
    return writes;
  }
};

TEST_F(SendTest, WritesSendableSelectedRecordsInRecordOrderThenStores) {
  SelectAll();
  model::SendReport report;
  ASSERT_EQ(doc.WriteSelectedItems(&report), std::nullopt)
      << doc.link().messageText();
  // Never the date, the identity items, item 12 or an unknown item; both
  // records of a duplicate pair; an empty value as an ordinary write.
  EXPECT_EQ(Writes(), (std::vector<std::string>{
                          "35 20.0 1", "33 21.0 1", "33 21.1 1", "33 31.0 1",
                          "39 13.0 250", "33 21.0 1", "39 42.0 0"}));
  EXPECT_EQ(tester.writes[5].data, Bytes{'C'});
  EXPECT_EQ(tester.writes[6].sequence, tester.writes[5].sequence + 1);
  EXPECT_EQ(tester.stores, 1);
  EXPECT_EQ(port.requests.back().command, krp::kSaveConfiguration);
  EXPECT_TRUE(report.stored);
  EXPECT_EQ(report.writes, 7u);
  EXPECT_EQ(report.failedWrites, 0u);
  EXPECT_EQ(ui.events.front(), "repaint");
  EXPECT_EQ(ui.events[1], "write 1/7 20.0");
  EXPECT_EQ(ui.events.back(), "write 7/7 42.0");
  // A send changes nothing in the document.
  EXPECT_EQ(doc.records().size(), 14u);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(SendTest, OnlySelectedItemsAreWrittenAndTheStoreAlwaysGoes) {
  const struct {
    const char* name;
    std::vector<uint8_t> selected;
    std::vector<std::string> writes;
  } cases[] = {
      {"the sites", {30, 31}, {"33 31.0 1"}},
      {"the users",
       {20, 21, 22},
       {"35 20.0 1", "33 21.0 1", "33 21.1 1", "33 21.0 1"}},
      {"identity and date only", {0, 1, 2, 11, 12}, {}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (unsigned item = 0; item < 256; ++item)
      doc.SetSelected(static_cast<uint8_t>(item), false);
    for (uint8_t item : c.selected) doc.SetSelected(item, true);
    tester.writes.clear();
    tester.stores = 0;
    EXPECT_EQ(doc.WriteSelectedItems(), std::nullopt);
    doc.link().CloseSession();
    EXPECT_EQ(Writes(), c.writes);
    EXPECT_EQ(tester.stores, 1);
  }
}

TEST_F(SendTest, FailedWritesAreCountedAndReportedAfterTheStore) {
  const struct {
    const char* name;
    std::vector<test::ItemKey> refused;
    std::vector<test::ItemKey> silent;
    std::string warning;
  } cases[] = {
      {"one refused", {{21, 1}}, {}, "Warning: failed to update 1 item"},
      {"two refused",
       {{20, 0}, {42, 0}},
       {},
       "Warning: failed to update 2 items"},
      {"one refused, one unanswered",
       {{31, 0}},
       {{13, 0}},
       "Warning: failed to update 2 items"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectAll();
    tester.writes.clear();
    tester.nakOn.clear();
    tester.silentOn.clear();
    for (const auto& key : c.refused) tester.nakOn[key] = {krp::kNakReadOnly};
    for (const auto& key : c.silent) tester.silentOn.insert(key);
    model::SendReport report;
    EXPECT_EQ(doc.WriteSelectedItems(&report), c.warning + kWarningTail);
    doc.link().CloseSession();
    // Every write was tried; the store was acknowledged.
    EXPECT_EQ(tester.writes.size(), 7u);
    EXPECT_TRUE(report.stored);
    EXPECT_EQ(report.failedWrites, c.refused.size() + c.silent.size());
  }
}

TEST_F(SendTest, StoreAnswers) {
  const struct {
    const char* name;
    int interimAcks;
    int silence;  // reads of 100 ms before each answer
    uint8_t finalCode;
    Bytes finalData;
    bool finalMissing;
    const char* text;  // nullptr: success
  } cases[] = {
      {"final ACK at once", 0, 0, krp::kFinalAck, {}, false, nullptr},
      {"one interim ACK", 1, 0, krp::kFinalAck, {}, false, nullptr},
      {"three interim ACKs, 5 s apart",
       3,
       50,
       krp::kFinalAck,
       {},
       false,
       nullptr},
      {"refused after an interim ACK",
       1,
       0,
       krp::kNak,
       {krp::kNakOutOfSequence},
       false,
       "The PAT tester rejected the 'save system configuration' "
       "request.\r\n\r\nAn operation is being attempted out of sequence (eg "
       "saving a testfile before a testfile download)"},
      {"unknown response code",
       0,
       0,
       7,
       {},
       false,
       "The PAT tester rejected the 'save system configuration' "
       "request.\r\n\r\nUnknown response code 0x07"},
      {"no final answer",
       1,
       0,
       krp::kFinalAck,
       {},
       true,
       "No valid response received for the 'save system configuration' "
       "command.\r\n\r\nRetries have been exhausted."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc.SetSelected(31, true);
    tester.interimAcks = c.interimAcks;
    tester.storeSilence = c.silence;
    tester.finalStoreCode = c.finalCode;
    tester.finalStoreData = c.finalData;
    tester.finalStoreMissing = c.finalMissing;
    tester.stores = 0;
    port.requests.clear();
    model::SendReport report;
    const auto text = doc.WriteSelectedItems(&report);
    doc.link().CloseSession();
    if (c.text == nullptr) {
      EXPECT_EQ(text, std::nullopt) << *text;
    } else {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(report.stored, c.text == nullptr);
    // One store request; the waits after Interim ACKs keep its sequence
    // number, so the tester counts no second one.
    EXPECT_EQ(tester.stores, 1);
  }
}

TEST_F(SendTest, AFailedStoreReplacesTheCountOfFailedWrites) {
  SelectAll();
  tester.nakOn[{21, 1}] = {krp::kNakReadOnly};
  tester.finalStoreCode = krp::kNak;
  tester.finalStoreData = {krp::kNakEepromFailed};
  model::SendReport report;
  EXPECT_EQ(doc.WriteSelectedItems(&report),
            "The PAT tester rejected the 'save system configuration' "
            "request.\r\n\r\nEEProm operation failed (eg flash erasure, "
            "programming, etc)");
  EXPECT_EQ(report.failedWrites, 1u);
  EXPECT_FALSE(report.stored);
}

// The password field of a session start as the tester reads it.
std::string PasswordSent(const krp::RequestFrame& start) {
  uint8_t field[11];
  std::memcpy(field, start.data.data() + 3, sizeof field);
  if (start.data[2] == 0) return "(none)";
  krp::ScramblePasswordField(field, start.data[2]);
  field[10] = 0;
  return reinterpret_cast<const char*>(field);
}

TEST_F(SendTest, SendAndClockOfferThePasswordTheLoadDoesNot) {
  const struct {
    const char* name;
    std::optional<std::string> (model::CConfigDoc::*run)();
    const char* password;
  } cases[] = {
      {"load", &model::CConfigDoc::ReadAllItems, "(none)"},
      {"clock", &model::CConfigDoc::WriteDateTime, "T72VRN%-e"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    port.requests.clear();
    (doc.*c.run)();
    doc.link().CloseSession();
    ASSERT_FALSE(port.requests.empty());
    ASSERT_EQ(port.requests[0].command, krp::kSessionStart);
    EXPECT_EQ(PasswordSent(port.requests[0]), c.password);
    EXPECT_EQ(port.requests[0].data[1], 2);  // 28800 baud
  }
  port.requests.clear();
  doc.WriteSelectedItems();
  EXPECT_EQ(PasswordSent(port.requests.at(0)), "T72VRN%-e");
}

TEST_F(SendTest, ClockRequestCarriesThePcLocalTime) {
  ASSERT_EQ(doc.WriteDateTime(), std::nullopt);
  ASSERT_EQ(tester.writes.size(), 1u);
  const krp::RequestFrame& clock = tester.writes[0];
  EXPECT_EQ(clock.command, krp::kSetStruct);
  EXPECT_EQ(KeyOf(clock.item, clock.instance), "11.0");
  EXPECT_EQ(clock.data, (Bytes{0x07, 0xE9, 0x03, 0x07, 0x0E, 0x05, 0x09}));
  EXPECT_EQ(tester.stores, 0);

  doc.link().CloseSession();
  tester.nakOn[{11, 0}] = {krp::kNakReadOnly};
  EXPECT_EQ(doc.WriteDateTime(),
            "The PAT tester rejected the 'set date and time' request.\r\n\r\n"
            "Cannot set item - it is read only");
  // The clock leaves the document alone.
  EXPECT_EQ(doc.records().size(), 14u);
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
