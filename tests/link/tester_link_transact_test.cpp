// Transactions: tries, sequence numbers, wait mode and the texts of every
// answer that is not a Final ACK.
#include <string>
#include <vector>

#include "config-tool/link/response_text.h"
#include "tests/link/link_fixture.h"

namespace {

using test::LinkTest;

// Each test drives the fake port that OpenPortOnly sets up. Every Transact overwrites the three
// fields below with the answer's code, its data and the data length.
class TransactTest : public LinkTest {
 protected:
  void SetUp() override { OpenPortOnly(); }

  // Sends a get-text request for the item with no data, named 'get item' in the link's texts. With
  // refusalIsFailure false, an answer other than Final ACK returns 0 and leaves its code in code.
  uint32_t Get(uint8_t item, bool refusalIsFailure = true) {
    return link->Transact(krp::kGetText, item, 0, krp::TesterLink::kEmptyData,
                          0, code, response, sizeof response, length,
                          "get item", refusalIsFailure);
  }
  // A save-configuration transaction with null data. The wait-mode tests below show such a call
  // sending nothing at first, then sending the bare request under the current sequence number
  // after the 9th, 19th and 29th silent second.
  uint32_t WaitMode() {
    return link->Transact(krp::kSaveConfiguration, 0, 0, nullptr, 0, code,
                          response, sizeof response, length,
                          "save system configuration", true);
  }

  uint8_t code = 0xFF;
  uint8_t response[250] = {};
  uint32_t length = 0;
};

TEST_F(TransactTest, EachCallTakesTheNextSequenceNumberAndResendsShareIt) {
  int answered = 0;
  port->onRequest = [&](const krp::RequestFrame& r) {
    // Silent to the first sending of every second request.
    if (r.item == 2 && answered++ == 0) return;
    port->Answer(r.sequence, krp::kFinalAck, {r.item});
  };
  // The link's counter holds the last number sent, and each new call adds one; the cast keeps the
  // sum in 0..255.
  const uint8_t first = static_cast<uint8_t>(link->sequence() + 1);
  ASSERT_EQ(Get(1), 0u);
  ASSERT_EQ(Get(2), 0u);
  ASSERT_EQ(port->requests.size(), 3u);
  EXPECT_EQ(port->requests[0].sequence, first);
  EXPECT_EQ(port->requests[1].sequence, first + 1);
  EXPECT_EQ(port->requests[2].sequence, first + 1);  // the resend
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(response[0], 2);
}

TEST_F(TransactTest, SequenceWrapsFrom255To0) {
  AcknowledgeEverything();
  while (link->sequence() != 254) ASSERT_EQ(Get(1), 0u);
  // The sequence is 254 here, so this call sends 255 and the next wraps to 0 rather than skipping
  // it.
  ASSERT_EQ(Get(1), 0u);
  ASSERT_EQ(Get(1), 0u);
  EXPECT_EQ(port->requests[port->requests.size() - 2].sequence, 255);
  EXPECT_EQ(port->requests.back().sequence, 0);
}

// Before the matching answer the port queues noise, an answer bearing the previous number and a
// cut-short frame. For a request numbered 0 the previous number is 255, by the uint8_t cast. The
// link reads past all three in one try, so one request goes out and the data is 7, not 9.
TEST_F(TransactTest, LateAndDamagedFramesAreSkippedWithoutUsingATry) {
  port->onRequest = [&](const krp::RequestFrame& r) {
    port->Queue("\n\x13garbage");
    port->Answer(static_cast<uint8_t>(r.sequence - 1), krp::kFinalAck, {9});
    port->Queue("0501\r");  // a frame cut short
    port->Answer(r.sequence, krp::kFinalAck, {7});
  };
  ASSERT_EQ(Get(1), 0u);
  EXPECT_EQ(port->requests.size(), 1u);
  EXPECT_EQ(response[0], 7);
}

// With no answer, each of the three tries waits 200 ms on the test clock: 3 × 200 = 600 ms before
// the timeout.
TEST_F(TransactTest, SilenceUsesThreeTriesOf200Ms) {
  const uint64_t before = clock.now;
  EXPECT_EQ(Get(1), platform::kErrorTimeout);
  EXPECT_EQ(port->requests.size(), 3u);
  EXPECT_EQ(clock.now - before, 600u);
  EXPECT_EQ(link->messageText(),
            "No valid response received for the 'get item' command.\r\n\r\n"
            "Retries have been exhausted.");
}

// A NAK is code 0 with exactly one reason byte. Reasons 1 to 13 have their own texts, and any
// other reason or data size is given by number. Code 2 is the Interim ACK, and other codes are
// unknown. Numbers show as two lowercase hex digits, so 14 reads 0x0e and 0xAB reads 0xab.
TEST_F(TransactTest, EveryRefusalHasItsText) {
  const struct {
    uint8_t code;
    std::vector<uint8_t> data;
    std::string text;
  } cases[] = {
      {0, {1}, "The session hasn't been started yet"},
      {0, {2}, "Cannot start session - password is incorrect"},
      {0, {3}, "Unknown KRP protocol command"},
      {0, {4}, "The item identifier is unknown"},
      {0,
       {5},
       "The item instance doesn't exist (instance number is too large)"},
      {0,
       {6},
       "The command/item combination is incorrect (eg attempt to set a "
       "string with an integer value)"},
      {0,
       {7},
       "Too much string data, wrong number of strings, or incorrect "
       "number of bytes (eg float or struct)"},
      {0,
       {8},
       "Value is outside of legal range, testcode is invalid, bad "
       "ASCII characters in string, etc"},
      {0, {9}, "Cannot set item - it is read only"},
      {0,
       {10},
       "Incomplete tester functionality - feature not implemented yet"},
      {0,
       {11},
       "An operation is being attempted out of sequence (eg saving a "
       "testfile before a testfile download)"},
      {0,
       {12},
       "Can't accept testfile entry, results upload, etc because "
       "there is insufficient space remaining"},
      {0, {13}, "EEProm operation failed (eg flash erasure, programming, etc)"},
      {0, {0}, "Unknown NAK reason code 0x00"},
      {0, {14}, "Unknown NAK reason code 0x0e"},
      {0, {0xAB}, "Unknown NAK reason code 0xab"},
      {0, {}, "Invalid response data size 0 for received NAK"},
      {0, {4, 4}, "Invalid response data size 2 for received NAK"},
      {2, {}, "Interim ACK"},
      {3, {}, "Unknown response code 0x03"},
      {0xFE, {}, "Unknown response code 0xfe"},
  };
  for (const auto& c : cases) {
    // The handler captures c by reference and is replaced on each pass, so it answers with the
    // current case.
    port->onRequest = [&](const krp::RequestFrame& r) {
      port->Answer(r.sequence, c.code, c.data);
    };
    EXPECT_EQ(Get(1, true), platform::kErrorAccessDenied) << c.text;
    EXPECT_EQ(link->detailText(), c.text);
    EXPECT_EQ(
        link->messageText(),
        "The PAT tester rejected the 'get item' request.\r\n\r\n" + c.text);
    // The same answer with refusal not a failure: 0 and the code to look at.
    EXPECT_EQ(Get(1, false), 0u);
    EXPECT_EQ(code, c.code);
  }
}

// Called with refusal not a failure, the Interim ACK returns 0 and its code. The later wait-mode
// call must keep this sequence number.
TEST_F(TransactTest, InterimAckThenWaitModeFindsTheFinalAnswer) {
  port->onRequest = [&](const krp::RequestFrame& r) {
    port->Answer(r.sequence, krp::kInterimAck);
  };
  EXPECT_EQ(
      link->Transact(krp::kSaveConfiguration, 0, 0, krp::TesterLink::kEmptyData,
                     0, code, response, sizeof response, length,
                     "save system configuration", false),
      0u);
  EXPECT_EQ(code, krp::kInterimAck);
  const uint8_t sequence = link->sequence();

  // The tester finishes after 12 silent seconds; wait mode resends the bare
  // request after the 9th, with the same number, and the answer comes.
  port->onRequest = nullptr;
  // The silences stand for 12 seconds, ten to a second. No handler is set, so only the queued
  // final answer follows them.
  for (int i = 0; i < 12 * 10; ++i) port->QueueSilence();
  port->Answer(sequence, krp::kFinalAck);
  EXPECT_EQ(WaitMode(), 0u);
  EXPECT_EQ(link->sequence(), sequence);
  ASSERT_EQ(port->requests.size(), 2u);
  EXPECT_EQ(port->requests[1].sequence, sequence);
  EXPECT_EQ(port->requests[1].command, krp::kSaveConfiguration);
  EXPECT_TRUE(port->requests[1].data.empty());
}

// With the tester silent throughout, wait mode sends at 9, 19 and 29 seconds, none at the start.
// It gives up one second after the last send.
TEST_F(TransactTest, WaitModeResendsAfterThe9th19thAnd29thSilentSecond) {
  std::vector<uint64_t> sentAt;
  const uint64_t start = clock.now;
  port->onRequest = [&](const krp::RequestFrame&) {
    sentAt.push_back(clock.now - start);
  };
  EXPECT_EQ(WaitMode(), platform::kErrorTimeout);
  EXPECT_EQ(sentAt, (std::vector<uint64_t>{9000, 19000, 29000}));
  EXPECT_EQ(clock.now - start, 30000u);
}

// rfind at position 0 matches only at the start, so this checks the prefix of messageText and
// nothing after it.
TEST_F(TransactTest, SendFailureIsReportedWithTheRequestName) {
  port->writeError = platform::kErrorIoDevice;
  EXPECT_EQ(Get(1), 1117u);
  EXPECT_EQ(
      link->messageText().rfind("Error sending the 'get item' request.\r\n\r\n"
                                "Error writing to comm port.\r\n\r\n",
                                0),
      0u)
      << link->messageText();
}

TEST_F(TransactTest, APortThatKeepsFailingEndsTheTransaction) {
  // One failure is read past; a port that keeps failing (an unplugged
  // adapter) ends it with the port's code instead of spinning.
  port->onRequest = [&](const krp::RequestFrame& r) {
    port->QueueError(platform::kErrorIoDevice);
    port->Answer(r.sequence, krp::kFinalAck);
  };
  EXPECT_EQ(Get(1), 0u);

  // A hundred queued errors and no answer end the transaction with the port's code without a
  // resend. The second Get therefore adds one request.
  port->onRequest = [&](const krp::RequestFrame&) {
    for (int i = 0; i < 100; ++i)
      port->QueueError(platform::kErrorDeviceRemoved);
  };
  EXPECT_EQ(Get(1), platform::kErrorDeviceRemoved);
  EXPECT_EQ(port->requests.size(), 2u);
  EXPECT_EQ(
      link->messageText().rfind(
          "Error receiving the response to the 'get item' request.\r\n\r\n"
          "Error reading from comm port.",
          0),
      0u)
      << link->messageText();
}

// No frame is found in the 20000 bytes of noise, so each of the three tries ends and the call
// times out.
TEST_F(TransactTest, EndlessNoiseEndsEachTry) {
  port->onRequest = [&](const krp::RequestFrame&) {
    port->Queue(std::string(20000, 'x'));
  };
  EXPECT_EQ(Get(1), platform::kErrorTimeout);
  EXPECT_EQ(port->requests.size(), 3u);
}

}  // namespace
