// The simulated tester's protocol side: sessions, the password check, and
// the answers to gets and sets, driven frame by frame without a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config-tool/link/crc16.h"
#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"
#include "sim/default_tester.h"
#include "sim/tester_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Session-start data as a host builds it: the password field scrambled
// byte by byte with the CRC table's low bytes from start, in steps of 31.
Bytes SessionStart(uint8_t baudIndex, uint8_t start, const std::string& pw) {
  Bytes data(14, 0);
  data[1] = baudIndex;
  data[2] = start;
  for (size_t i = 0; i < 11; ++i) {
    const uint8_t plain = i < pw.size() ? static_cast<uint8_t>(pw[i]) : 0;
    data[3 + i] = plain ^ krp::kCrcTableLow[(start + 31 * i) & 0xFF];
  }
  return data;
}

class PeerTest : public ::testing::Test {
 protected:
  void Make(int startBaudIndex, std::optional<std::string> password) {
    peer = std::make_unique<sim::TesterPeer>(
        store, sim::PeerOptions{startBaudIndex, password});
  }

  krp::ResponseFrame Send(uint8_t command, uint8_t item = 0,
                          uint8_t instance = 0, Bytes data = {}) {
    ++sequence;
    krp::ResponseFrame answer =
        peer->Handle({sequence, command, item, instance, std::move(data)}, now)
            .answer;
    EXPECT_EQ(answer.sequence, sequence) << "command " << int(command);
    return answer;
  }

  void OpenSession(uint8_t baudIndex = 2) {
    ASSERT_EQ(
        Send(krp::kSessionStart, 0, 0, SessionStart(baudIndex, 9, "")).code,
        krp::kFinalAck);
    ASSERT_EQ(Send(krp::kSessionConfirm).code, krp::kFinalAck);
  }

  sim::ItemStore store;
  std::unique_ptr<sim::TesterPeer> peer;
  uint8_t sequence = 250;  // wraps during the longer tests
  uint64_t now = 0;        // the tester's time, in ms
};

krp::ResponseFrame NakOf(uint8_t reason) { return {0, krp::kNak, {reason}}; }

void ExpectAnswer(const krp::ResponseFrame& got,
                  const krp::ResponseFrame& want) {
  EXPECT_EQ(got.code, want.code);
  EXPECT_EQ(got.data, want.data);
}

TEST_F(PeerTest, SessionLifecycleMovesTheLineRateAndBack) {
  Make(0, std::nullopt);
  EXPECT_EQ(peer->lineRate(), 9600u);
  ExpectAnswer(Send(krp::kGetText), NakOf(krp::kNakSessionNotStarted));
  ExpectAnswer(Send(krp::kSessionConfirm), NakOf(krp::kNakSessionNotStarted));
  ExpectAnswer(Send(krp::kSessionTermination),
               NakOf(krp::kNakSessionNotStarted));

  ExpectAnswer(Send(krp::kSessionStart, 0, 0, SessionStart(2, 200, "x")),
               {0, krp::kFinalAck, {}});
  EXPECT_EQ(peer->lineRate(), 28800u);
  EXPECT_FALSE(peer->sessionOpen());
  ExpectAnswer(Send(krp::kGetText), NakOf(krp::kNakSessionNotStarted));
  ExpectAnswer(Send(krp::kSessionConfirm), {0, krp::kFinalAck, {}});
  EXPECT_TRUE(peer->sessionOpen());
  ExpectAnswer(Send(krp::kSessionConfirm), {0, krp::kFinalAck, {}});

  ExpectAnswer(Send(krp::kSessionTermination), {0, krp::kFinalAck, {}});
  EXPECT_FALSE(peer->sessionOpen());
  EXPECT_EQ(peer->lineRate(), 9600u);
  ExpectAnswer(Send(krp::kGetText), NakOf(krp::kNakSessionNotStarted));
}

TEST_F(PeerTest, SessionStartRateAndSize) {
  Make(1, std::nullopt);
  // A baud index the tester has no rate for leaves it at 9600.
  Send(krp::kSessionStart, 0, 0, SessionStart(7, 1, ""));
  EXPECT_EQ(peer->lineRate(), 9600u);
  Make(1, std::nullopt);
  ExpectAnswer(Send(krp::kSessionStart, 0, 0, Bytes(13, 0)),
               NakOf(krp::kNakBadDataSize));
  EXPECT_EQ(peer->lineRate(), 19200u);
}

TEST_F(PeerTest, PasswordField) {
  struct Case {
    std::optional<std::string> configured;
    std::string sent;
    uint8_t start;
    bool accepted;
  };
  const Case cases[] = {
      {std::nullopt, "anything", 17, true},
      {"Secret", "Secret", 53, true},
      {"Secret", "Secret", 255, true},  // the key index wraps
      {"Secret", "sECRET", 53, false},  // letter case counts
      {"Secret", "Secret1", 53, false},
      {"Secret", "Secre", 53, false},
      {"Secret", "", 53, false},
      {"ABCDEFGHIJ", "ABCDEFGHIJ", 3, true},  // ten characters and the NUL
  };
  for (const Case& c : cases) {
    Make(0, c.configured);
    const krp::ResponseFrame answer =
        Send(krp::kSessionStart, 0, 0, SessionStart(1, c.start, c.sent));
    SCOPED_TRACE(c.sent + " start " + std::to_string(c.start));
    if (c.accepted) {
      ExpectAnswer(answer, {0, krp::kFinalAck, {}});
      EXPECT_EQ(peer->lineRate(), 19200u);
    } else {
      ExpectAnswer(answer, NakOf(krp::kNakPasswordIncorrect));
      EXPECT_EQ(peer->lineRate(), 9600u);  // a refused start moves nothing
    }
  }
  // A host that sends no password (zeros, start 0) is refused too.
  Make(0, "Secret");
  ExpectAnswer(Send(krp::kSessionStart, 0, 0, Bytes(14, 0)),
               NakOf(krp::kNakPasswordIncorrect));
}

TEST_F(PeerTest, GetsAnswerStoredValuesOrTheReason) {
  sim::LoadDefaultTester(store);
  Make(0, std::nullopt);
  OpenSession();
  struct Case {
    uint8_t command, item, instance;
    krp::ResponseFrame want;
  };
  Bytes version(16, 0);
  const std::string text = "V4.12.03";
  std::copy(text.begin(), text.end(), version.begin());
  const Case cases[] = {
      {krp::kGetText, 0, 0, {0, krp::kFinalAck, version}},
      {krp::kGetInteger, 12, 0, {0, krp::kFinalAck, {3}}},
      {krp::kGetInteger, 12, 3, {0, krp::kFinalAck, {12}}},
      {krp::kGetInteger, 12, 4, NakOf(krp::kNakNoSuchInstance)},
      {krp::kGetText, 0, 1, NakOf(krp::kNakNoSuchInstance)},
      {krp::kGetStruct, 42, 1, {0, krp::kFinalAck, {0, 8, 0, 10, 0, 0}}},
      {krp::kGetText, 99, 0, NakOf(krp::kNakUnknownItem)},
      {krp::kGetText, 12, 0, NakOf(krp::kNakWrongCommandForItem)},
      {krp::kGetStruct, 0, 0, NakOf(krp::kNakWrongCommandForItem)},
      {0x30, 0, 0, NakOf(krp::kNakUnknownCommand)},
      {0x24, 0, 0, NakOf(krp::kNakUnknownCommand)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << int(c.command) << " item "
                                    << int(c.item) << "." << int(c.instance));
    ExpectAnswer(Send(c.command, c.item, c.instance), c.want);
  }
}

Bytes Text(const std::string& text, size_t width) {
  Bytes field(width, 0);
  std::copy(text.begin(), text.end(), field.begin());
  return field;
}

// Sets reach only the instances the tester holds, with values that fit
// its fixed fields; each is read back as the tester keeps it.
TEST_F(PeerTest, SetsKeepTheTestersFieldSizes) {
  sim::LoadDefaultTester(store);
  Make(0, std::nullopt);
  OpenSession();
  std::vector<std::string> notes;
  peer->SetNoteSink([&](const std::string& n) { notes.push_back(n); });
  struct Case {
    const char* what;
    uint8_t command, item, instance;
    Bytes value;
    krp::ResponseFrame want;
    Bytes readBack;  // empty: not read back
  };
  const Bytes date = {0x07, 0xE9, 3, 7, 14, 5, 9};
  const Case cases[] = {
      {"clock", krp::kSetStruct, 11, 0, date, {0, krp::kFinalAck, {}}, date},
      {"clock, short",
       krp::kSetStruct,
       11,
       0,
       {0x07, 0xE9, 3, 7, 14, 5},
       NakOf(krp::kNakBadDataSize),
       date},
      {"clock, month 13",
       krp::kSetStruct,
       11,
       0,
       {0x07, 0xE9, 13, 7, 1, 2, 3},
       NakOf(krp::kNakValueOutOfRange),
       date},
      {"clock, 24 o'clock",
       krp::kSetStruct,
       11,
       0,
       {0x07, 0xE9, 3, 7, 24, 0, 0},
       NakOf(krp::kNakValueOutOfRange),
       date},
      {"name padded to its field",
       krp::kSetText,
       21,
       1,
       {'B', 'O', 'B', 0},
       {0, krp::kFinalAck, {}},
       Text("BOB", 21)},
      {"name filling its field",
       krp::kSetText,
       21,
       2,
       Text("ABCDEFGHIJKLMNOPQRST", 21),
       {0, krp::kFinalAck, {}},
       Text("ABCDEFGHIJKLMNOPQRST", 21)},
      {"name too long", krp::kSetText, 21, 2, Bytes(22, 'A'),
       NakOf(krp::kNakBadDataSize), Text("ABCDEFGHIJKLMNOPQRST", 21)},
      {"integer", krp::kSetInteger, 23, 4, {2}, {0, krp::kFinalAck, {}}, {2}},
      {"integer, two bytes",
       krp::kSetInteger,
       23,
       4,
       {2, 0},
       NakOf(krp::kNakBadDataSize),
       {2}},
      {"block, one byte short",
       krp::kSetStruct,
       42,
       0,
       {2, 8, 1, 30, 0},
       NakOf(krp::kNakBadDataSize),
       {2, 8, 1, 30, 0, 0}},
      {"empty", krp::kSetText, 21, 0, {}, NakOf(krp::kNakBadDataSize), {}},
      {"longer than a value",
       krp::kSetText,
       21,
       0,
       Bytes(251, 'A'),
       NakOf(krp::kNakBadDataSize),
       {}},
      {"wrong kind",
       krp::kSetInteger,
       11,
       0,
       {1},
       NakOf(krp::kNakWrongCommandForItem),
       {}},
      {"no such instance",
       krp::kSetInteger,
       12,
       9,
       {1},
       NakOf(krp::kNakNoSuchInstance),
       {}},
      {"no selected user",
       krp::kSetInteger,
       20,
       0,
       {1},
       NakOf(krp::kNakNoSuchInstance),
       {}},
      {"unknown item",
       krp::kSetText,
       98,
       0,
       {'A', 0},
       NakOf(krp::kNakUnknownItem),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectAnswer(Send(c.command, c.item, c.instance, c.value), c.want);
    if (!c.readBack.empty())
      ExpectAnswer(
          Send(static_cast<uint8_t>(c.command - 1), c.item, c.instance),
          {0, krp::kFinalAck, c.readBack});
  }
  EXPECT_EQ(notes,
            std::vector<std::string>{"clock set to 2025-03-07 14:05:09"});
}

// An item a file gave the tester without a catalogue row takes any kind.
TEST_F(PeerTest, ItemsOutsideTheCatalogueTakeAnyKind) {
  store.Put(99, 0, {1, 2, 3});
  Make(0, std::nullopt);
  OpenSession();
  for (uint8_t get : {krp::kGetText, krp::kGetInteger, krp::kGetStruct})
    ExpectAnswer(Send(get, 99, 0), {0, krp::kFinalAck, {1, 2, 3}});
  ExpectAnswer(Send(krp::kSetStruct, 99, 0, {4, 5, 6}),
               {0, krp::kFinalAck, {}});
  ExpectAnswer(Send(krp::kSetInteger, 99, 0, {4, 5}),
               NakOf(krp::kNakBadDataSize));
}

// A request sent again under its sequence number (our answer was lost) is
// answered again, not carried out again: a lost termination answer does
// not turn into "session not started".
TEST_F(PeerTest, ResentRequestIsAnsweredAsBefore) {
  sim::LoadDefaultTester(store);
  Make(2, std::nullopt);
  OpenSession();
  const krp::RequestFrame terminate{42, krp::kSessionTermination, 0, 0, {}};
  EXPECT_FALSE(peer->Handle(terminate, 0).repeated);
  const sim::PeerReply again = peer->Handle(terminate, 0);
  EXPECT_TRUE(again.repeated);
  ExpectAnswer(again.answer, {0, krp::kFinalAck, {}});
  EXPECT_FALSE(peer->sessionOpen());
  // The same frame under a new number is a new request.
  ExpectAnswer(peer->Handle({43, krp::kSessionTermination, 0, 0, {}}, 0).answer,
               NakOf(krp::kNakSessionNotStarted));
}

TEST_F(PeerTest, SaveAnswersInterimUntilItIsDone) {
  sim::LoadDefaultTester(store);
  peer = std::make_unique<sim::TesterPeer>(
      store, sim::PeerOptions{0, std::nullopt, 2, 100});
  OpenSession();
  const krp::RequestFrame save{77, krp::kSaveConfiguration, 0, 0, {}};
  const sim::PeerReply first = peer->Handle(save, 1000);
  ExpectAnswer(first.answer, {0, krp::kInterimAck, {}});
  ASSERT_EQ(first.later.size(), 2u);
  EXPECT_EQ(first.later[0].delayMs, 100u);
  ExpectAnswer(first.later[0].frame, {0, krp::kInterimAck, {}});
  EXPECT_EQ(first.later[1].delayMs, 200u);
  ExpectAnswer(first.later[1].frame, {0, krp::kFinalAck, {}});
  for (const sim::LaterAnswer& later : first.later)
    EXPECT_EQ(later.frame.sequence, 77);
  // A poll under the save's number tells how far it has got, and starts
  // nothing new.
  const sim::PeerReply poll = peer->Handle(save, 1199);
  ExpectAnswer(poll.answer, {0, krp::kInterimAck, {}});
  EXPECT_TRUE(poll.later.empty());
  ExpectAnswer(peer->Handle(save, 1200).answer, {0, krp::kFinalAck, {}});

  // Without Interim ACKs a save is done at once.
  peer = std::make_unique<sim::TesterPeer>(store, sim::PeerOptions{});
  OpenSession();
  const sim::PeerReply quick =
      peer->Handle({90, krp::kSaveConfiguration, 0, 0, {}}, 0);
  ExpectAnswer(quick.answer, {0, krp::kFinalAck, {}});
  EXPECT_TRUE(quick.later.empty());
}

// Steps that take no time still give every answer, in order: the save
// starts with its Interim ACK, and its Final ACK comes last.
TEST_F(PeerTest, SaveWithoutStepTimeStartsWithItsInterimAck) {
  peer = std::make_unique<sim::TesterPeer>(
      store, sim::PeerOptions{0, std::nullopt, 2, 0});
  OpenSession();
  const sim::PeerReply first =
      peer->Handle({60, krp::kSaveConfiguration, 0, 0, {}}, 500);
  ExpectAnswer(first.answer, {0, krp::kInterimAck, {}});
  ASSERT_EQ(first.later.size(), 2u);
  ExpectAnswer(first.later[0].frame, {0, krp::kInterimAck, {}});
  ExpectAnswer(first.later[1].frame, {0, krp::kFinalAck, {}});
  // Done at once: a poll hears the Final ACK.
  ExpectAnswer(
      peer->Handle({60, krp::kSaveConfiguration, 0, 0, {}}, 500).answer,
      {0, krp::kFinalAck, {}});
}

}  // namespace
