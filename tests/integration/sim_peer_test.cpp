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
  // Builds fourteen bytes. Byte 0 stays zero, byte 1 is the baud index and byte 2 is the scramble
  // start. Bytes 3 to 13 hold the eleven password characters: a shorter password is padded with
  // zeros, which are scrambled too, and a longer one is cut at eleven.
  Bytes data(14, 0);
  data[1] = baudIndex;
  data[2] = start;
  for (size_t i = 0; i < 11; ++i) {
    const uint8_t plain = i < pw.size() ? static_cast<uint8_t>(pw[i]) : 0;
    // The table index moves on by 31 for each character and wraps through & 0xFF. With start 255,
    // the second character uses index (255 + 31) & 0xFF = 30.
    data[3 + i] = plain ^ krp::kCrcTableLow[(start + 31 * i) & 0xFF];
  }
  return data;
}

// Fixture that builds a TesterPeer over one ItemStore and hands it request frames directly, with
// no line. Each frame gets a fresh sequence number, and each answer must echo it.
class PeerTest : public ::testing::Test {
 protected:
  // Replaces any earlier peer, so a test can restart the tester with other options while the store
  // and the sequence counter carry on.
  void Make(int startBaudIndex, std::optional<std::string> password) {
    peer = std::make_unique<sim::TesterPeer>(
        store, sim::PeerOptions{startBaudIndex, password});
  }

  krp::ResponseFrame Send(uint8_t command, uint8_t item = 0,
                          uint8_t instance = 0, Bytes data = {}) {
    // Incremented before use, so the first frame carries 251; being uint8_t, it wraps from 255 to
    // 0.
    ++sequence;
    // Only the answer part of what Handle returns is kept; now is passed as the tester's clock.
    krp::ResponseFrame answer =
        peer->Handle({sequence, command, item, instance, std::move(data)}, now)
            .answer;
    // EXPECT rather than ASSERT, so the caller still gets the answer to check.
    EXPECT_EQ(answer.sequence, sequence) << "command " << int(command);
    return answer;
  }

  // Opens a session with no password at the given baud index: a start, then a confirm, each
  // expected to get a final ACK.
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

// A NAK carries its reason as its only data byte. Sequence 0 is a placeholder because ExpectAnswer
// compares only code and data.
krp::ResponseFrame NakOf(uint8_t reason) { return {0, krp::kNak, {reason}}; }

// The sequence is left out here because Send already checks it.
void ExpectAnswer(const krp::ResponseFrame& got,
                  const krp::ResponseFrame& want) {
  EXPECT_EQ(got.code, want.code);
  EXPECT_EQ(got.data, want.data);
}

// Index 0 gives 9600. A start at index 2 moves the line to 28800 before the session is confirmed,
// and termination returns it to the starting rate.
TEST_F(PeerTest, SessionLifecycleMovesTheLineRateAndBack) {
  Make(0, std::nullopt);
  EXPECT_EQ(peer->lineRate(), 9600u);
  ExpectAnswer(Send(krp::kGetText), NakOf(krp::kNakSessionNotStarted));
  ExpectAnswer(Send(krp::kSessionConfirm), NakOf(krp::kNakSessionNotStarted));
  ExpectAnswer(Send(krp::kSessionTermination),
               NakOf(krp::kNakSessionNotStarted));

  ExpectAnswer(Send(krp::kSessionStart, 0, 0, SessionStart(2, 200, "x")),
               {0, krp::kFinalAck, {}});
  // The rate moves on the start itself, but gets stay refused until the confirm opens the session.
  EXPECT_EQ(peer->lineRate(), 28800u);
  EXPECT_FALSE(peer->sessionOpen());
  ExpectAnswer(Send(krp::kGetText), NakOf(krp::kNakSessionNotStarted));
  ExpectAnswer(Send(krp::kSessionConfirm), {0, krp::kFinalAck, {}});
  EXPECT_TRUE(peer->sessionOpen());
  // A second confirm in an open session is acknowledged too.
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
  // A fresh peer, so the refused start below is checked from a clean state.
  Make(1, std::nullopt);
  // Thirteen bytes, one short of what SessionStart builds, are refused as a bad size, and the rate
  // stays at index 1's 19200.
  ExpectAnswer(Send(krp::kSessionStart, 0, 0, Bytes(13, 0)),
               NakOf(krp::kNakBadDataSize));
  EXPECT_EQ(peer->lineRate(), 19200u);
}

// Each case restarts the peer with its configured password and sends a start at baud index 1. An
// accepted start moves the line to 19200; a refused one leaves it at 9600.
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
  // Both a longer and a shorter sent password are refused, so the whole eleven-byte field is
  // compared, not just a prefix.
  for (const Case& c : cases) {
    Make(0, c.configured);
    const krp::ResponseFrame answer =
        Send(krp::kSessionStart, 0, 0, SessionStart(1, c.start, c.sent));
    // Placed after Send, so it labels only the failures of the checks below it.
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
  // Text answers come as a sixteen-byte field: the text, then zero padding.
  Bytes version(16, 0);
  const std::string text = "V4.12.03";
  std::copy(text.begin(), text.end(), version.begin());
  // Item 12 answers 3 for instance 0 and 12 for instance 3, and instance 4 is past its last. A
  // command of the wrong kind for an item is told apart from an unknown item and from an unknown
  // command.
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

// A set replaces an existing instance's value, as the get after it shows. Sets to a missing
// instance or an unknown item are refused rather than creating anything.
TEST_F(PeerTest, SetsReplaceExistingInstancesOnly) {
  sim::LoadDefaultTester(store);
  Make(0, std::nullopt);
  OpenSession();
  const Bytes date = {0x07, 0xE9, 2, 28, 9, 5, 0};
  ExpectAnswer(Send(krp::kSetStruct, 11, 0, date), {0, krp::kFinalAck, {}});
  ExpectAnswer(Send(krp::kGetStruct, 11, 0), {0, krp::kFinalAck, date});

  // Item 11 is a struct item, so an integer set to it is the wrong command.
  ExpectAnswer(Send(krp::kSetInteger, 11, 0, {1}),
               NakOf(krp::kNakWrongCommandForItem));
  ExpectAnswer(Send(krp::kSetInteger, 12, 9, {1}),
               NakOf(krp::kNakNoSuchInstance));
  ExpectAnswer(Send(krp::kSetText, 98, 0, {'A', 0}),
               NakOf(krp::kNakUnknownItem));
  // Text of 251 bytes is refused as a bad size, and so is text with no bytes at all.
  ExpectAnswer(Send(krp::kSetText, 21, 0, Bytes(251, 'A')),
               NakOf(krp::kNakBadDataSize));
  ExpectAnswer(Send(krp::kSetText, 21, 0, {}), NakOf(krp::kNakBadDataSize));
  // The peer answers a save with a final ACK directly.
  ExpectAnswer(Send(krp::kSaveConfiguration), {0, krp::kFinalAck, {}});
}

}  // namespace
