// The configuration tool's link against tester-sim over a pseudo-terminal:
// sessions and the rate rule, passwords, refusals with the texts the user
// sees, saves with Interim ACKs, faults from a seed that the link's retries
// absorb, a cut line, and the tester's items in and out as .cfg files.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "config-tool/model/cfg_format.h"
#include "tests/link/link_requests.h"
#include "tests/lib/sim_process.h"

namespace simtest {
namespace {

constexpr int kWorkingRate = 2;  // 28800 baud, as the workflows ask

// The command of each request frame the link sends.
class CommandTrace : public krp::FrameTrace {
 public:
  void Sent(const uint8_t* bytes, size_t count) override {
    if (count >= 4)
      commands.push_back(static_cast<uint8_t>(
          krp::HexDigitValue(bytes[2]) * 16 + krp::HexDigitValue(bytes[3])));
  }
  void Received(const uint8_t*, size_t, uint32_t) override {}
  size_t Count(uint8_t command) const {
    return std::count(commands.begin(), commands.end(), command);
  }
  std::vector<uint8_t> commands;
};

class SimLinkTest : public ::testing::Test {
 protected:
  void Open(bool withPassword = false) {
    ASSERT_EQ(link.OpenSession(sim.port().c_str(), kWorkingRate, withPassword),
              0u)
        << link.messageText();
  }

  // A paced tester holding one text of 250 characters (item 37.0), and a
  // session with it.
  void OpenPacedWithLongText();

  SimProcess sim;
  krp::TesterLink link;  // destroyed first: it ends its session
};

// The link probes 9600, 19200 and 28800 baud with three sends each; the
// tester hears only the probe at its own rate. After the termination it
// listens at its own rate again.
TEST_F(SimLinkTest, SessionAtEachStartingRate) {
  for (int startIndex : {0, 1, 2}) {
    SCOPED_TRACE("tester at baud index " + std::to_string(startIndex));
    SimProcess tester;
    ASSERT_TRUE(tester.Start({"--baud-index", std::to_string(startIndex)}));
    krp::TesterLink host;
    CommandTrace trace;
    host.SetTrace(&trace);
    for (int session = 0; session < 2; ++session) {
      trace.commands.clear();
      ASSERT_EQ(host.OpenSession(tester.port().c_str(), kWorkingRate, false),
                0u)
          << host.messageText();
      EXPECT_EQ(trace.Count(krp::kSessionStart), 3u * startIndex + 1);
      EXPECT_EQ(trace.Count(krp::kSessionConfirm), 1u);
      ExpectDefaultIdentity(host);
      EXPECT_EQ(host.CloseSession(), 0u) << host.messageText();
    }
    EXPECT_EQ(tester.Stop(), 0);
    EXPECT_FALSE(tester.LinkExists());
  }
}

TEST_F(SimLinkTest, HostAtAnotherRateIsNotHeard) {
  ASSERT_TRUE(sim.Start({}));
  Open();
  platform::LineSettings line;
  ASSERT_EQ(link.SetBaudRate(line, 0, 0), 0u);  // 9600; the tester is at 28800
  const Reply unheard = Request(link, krp::kGetText, 0, 0);
  EXPECT_EQ(unheard.result, 1460u);
  EXPECT_EQ(link.messageText(),
            "No valid response received for the 'get software version "
            "(instance 0.0)' command.\r\n\r\nRetries have been exhausted.");
  ASSERT_EQ(link.SetBaudRate(line, kWorkingRate, 0), 0u);
  EXPECT_EQ(TextOf(Request(link, krp::kGetText, 0, 0).data), "V4.12.03");
}

TEST_F(SimLinkTest, Passwords) {
  const std::string refused = Rejection(
      "session start", "Cannot start session - password is incorrect");
  const struct {
    const char* what;
    std::vector<std::string> tester;  // --password, if any
    bool withPassword;
    std::vector<std::optional<std::string>> typed;
    uint32_t result;
    int asked;
  } cases[] = {
      {"none configured", {}, true, {}, 0, 0},
      {"none sent, none configured", {}, false, {}, 0, 0},
      {"the built-in one", {"T72VRN%-e"}, true, {}, 0, 0},
      {"typed right", {"Secret"}, true, {"Secret"}, 0, 1},
      {"typed with the case swapped", {"Secret"}, true, {"sECRET"}, 0, 1},
      {"typed wrong, then cancelled",
       {"Secret"},
       true,
       {"Wrong", std::nullopt},
       21,
       2},
      {"none sent", {"Secret"}, false, {}, 21, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimProcess tester;
    std::vector<std::string> args;
    if (!c.tester.empty()) args = {"--password", c.tester[0]};
    ASSERT_TRUE(tester.Start(args));
    ScriptedPrompt prompt(c.typed);
    krp::TesterLink host;
    host.SetPasswordPrompt(&prompt);
    EXPECT_EQ(
        host.OpenSession(tester.port().c_str(), kWorkingRate, c.withPassword),
        c.result)
        << host.messageText();
    EXPECT_EQ(prompt.asked(), c.asked);
    if (c.result != 0) {
      EXPECT_EQ(host.messageText(), refused);
    }
    host.CloseSession();
  }
}

// NAK 1 needs a tester that is spoken to outside a session: the port is
// opened and set by hand.
TEST_F(SimLinkTest, RefusalsReachTheUserWithTheirTexts) {
  ASSERT_TRUE(sim.Start({}));
  platform::LineSettings line;
  ASSERT_EQ(link.OpenPort(sim.port().c_str(), line), 0u);
  ASSERT_EQ(link.SetBaudRate(line, 0, 0), 0u);
  EXPECT_EQ(Request(link, krp::kGetText, 0, 0).result, 5u);
  EXPECT_EQ(link.messageText(),
            Rejection("get software version (instance 0.0)",
                      "The session hasn't been started yet"));
  link.ClosePort();
  Open();
  ExpectDefaultTesterRefusals(link);
}

TEST_F(SimLinkTest, SaveAnswersInterimThenFinalInWaitMode) {
  ASSERT_TRUE(sim.Start({"--interim-acks", "2", "--save-step", "100"}));
  Open();
  const auto start = std::chrono::steady_clock::now();
  ExpectSaveWithTwoInterimAcks(link);
  // The tester's own answers come every 100 ms; no wait-mode resend (after
  // 9 silent seconds) was needed.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A host that polls a running save under its number is told at once that
// the save still runs; the Final ACK follows when the save is done.
TEST_F(SimLinkTest, RunningSaveAnswersAPoll) {
  ASSERT_TRUE(sim.Start({"--interim-acks", "1", "--save-step", "400"}));
  Open();
  EXPECT_EQ(Request(link, krp::kSaveConfiguration, 0, 0, {}, false).code,
            krp::kInterimAck);
  const uint8_t sequence = link.sequence();
  ASSERT_EQ(link.SendRequestFrame(sequence, krp::kSaveConfiguration, 0, 0,
                                  nullptr, 0),
            0u);
  uint8_t answered = 0, code = 0, data[32];
  uint32_t length = 0;
  ASSERT_EQ(
      link.ReceiveResponseFrame(answered, code, length, data, sizeof data, 200),
      0u);
  EXPECT_EQ(answered, sequence);
  EXPECT_EQ(code, krp::kInterimAck);
  EXPECT_EQ(AwaitFinal(link, krp::kSaveConfiguration).code, krp::kFinalAck);
}

// The fault lines of a trace, without their times.
std::vector<std::string> FaultLines(const std::string& trace) {
  static const std::regex fault(R"(^ *[0-9.]+ (.*\[fault: .*\])$)");
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_match(line, match, fault)) lines.push_back(match[1]);
  }
  return lines;
}

// Reads the identity three times through a line with every fault at a
// small rate; returns the faults the tester put on the line.
std::vector<std::string> FaultySession(const std::string& seed) {
  SimProcess tester;
  std::vector<std::string> args = {"--baud-index", "2", "--seed", seed};
  for (const char* rate : {"--drop-rate", "--corrupt-rate", "--duplicate-rate",
                           "--stray-rate", "--late-rate", "--foreign-seq-rate"})
    args.insert(args.end(), {rate, "0.05"});
  EXPECT_TRUE(tester.Start(args));
  krp::TesterLink host;
  EXPECT_EQ(host.OpenSession(tester.port().c_str(), kWorkingRate, false), 0u)
      << host.messageText();
  for (int round = 0; round < 3; ++round) ExpectDefaultIdentity(host);
  EXPECT_EQ(host.CloseSession(), 0u) << host.messageText();
  EXPECT_EQ(tester.Stop(), 0);
  return FaultLines(tester.Trace());
}

TEST_F(SimLinkTest, SeededFaultsAreAbsorbedAndRepeatable) {
  const std::vector<std::string> first = FaultySession("5");
  EXPECT_GE(first.size(), 2u);
  EXPECT_EQ(FaultySession("5"), first);
}

TEST_F(SimLinkTest, CutLineEndsTheRequestWithTheLinksText) {
  ASSERT_TRUE(sim.Start({"--hangup-after", "4"}));
  Open();  // frames 1 and 2
  EXPECT_EQ(Request(link, krp::kGetText, 0, 0).result, 0u);
  EXPECT_EQ(Request(link, krp::kGetText, 1, 0).result, 0u);  // frame 4
  EXPECT_NE(Request(link, krp::kGetText, 2, 0).result, 0u);
  const std::string name = "'get serial number (instance 2.0)' request.";
  const std::string& text = link.messageText();
  EXPECT_TRUE(text.starts_with("Error sending the " + name) ||
              text.starts_with("Error receiving the response to the " + name))
      << text;
  EXPECT_FALSE(sim.LinkExists());  // the device is gone with the adapter
  EXPECT_NE(link.CloseSession(), 0u);
  EXPECT_FALSE(link.portOpen());
  EXPECT_EQ(sim.Stop(), 0);
}

model::ItemRecordList Records(
    const std::vector<std::tuple<uint8_t, uint8_t, Bytes>>& values) {
  model::ItemRecordList records;
  for (const auto& [item, instance, data] : values)
    records.Append(model::ItemRecordPtr(model::ItemRecord::Create(
        item, instance, data.data(), static_cast<uint16_t>(data.size()))));
  return records;
}

Bytes Field(const std::string& text, size_t width) {
  Bytes field(width, 0);
  std::copy(text.begin(), text.end(), field.begin());
  return field;
}

// The tester answers from the file, takes the sets, and writes what it
// then holds, in the file's order, when it is stopped.
TEST_F(SimLinkTest, ItemsFileInStateFileOut) {
  const Bytes clock = {0x07, 0xE8, 1, 2, 3, 4, 5};
  const Bytes newClock = {0x07, 0xE9, 3, 7, 14, 5, 9};
  std::vector<std::tuple<uint8_t, uint8_t, Bytes>> file = {
      {11, 0, clock},
      {0, 0, Field("V9.99", 16)},
      {21, 0, Field("ALICE", 21)},
      {21, 1, Field("BOB", 21)},
      {99, 0, {1, 2, 3}},  // no catalogue row: any kind reads it
  };
  std::string error;
  const std::string in = sim.File("in.cfg"), out = sim.File("out.cfg");
  ASSERT_TRUE(model::WriteConfigFile(in, Records(file), error)) << error;
  ASSERT_TRUE(sim.Start({"--items", in, "--state-out", out}));
  Open();
  EXPECT_EQ(Request(link, krp::kGetText, 21, 1).data, Field("BOB", 21));
  EXPECT_EQ(Request(link, krp::kGetStruct, 99, 0).data, (Bytes{1, 2, 3}));
  EXPECT_EQ(Request(link, krp::kGetText, 1, 0).result, 5u);  // not in the file
  EXPECT_EQ(
      Request(link, krp::kSetText, 21, 1, {'C', 'A', 'R', 'O', 'L', 0}).result,
      0u);
  EXPECT_EQ(Request(link, krp::kSetStruct, 11, 0, newClock).result, 0u);
  EXPECT_EQ(link.CloseSession(), 0u);
  EXPECT_EQ(sim.Stop(), 0);

  model::ItemRecordList state;
  ASSERT_TRUE(model::ReadConfigFile(out, state, error)) << error;
  std::get<2>(file[0]) = newClock;
  std::get<2>(file[3]) = Field("CAROL", 21);
  std::vector<std::tuple<uint8_t, uint8_t, Bytes>> written;
  for (const model::ItemRecordPtr& r : state.records())
    written.emplace_back(r->item(), r->instance(),
                         Bytes(r->data(), r->data() + r->length()));
  EXPECT_EQ(written, file);
  EXPECT_NE(sim.Trace().find("clock set to 2025-03-07 14:05:09"),
            std::string::npos);
}

TEST_F(SimLinkTest, BadItemsFileOrOptionRefusesToStart) {
  const std::string bad = sim.File("bad.cfg");
  FILE* file = std::fopen(bad.c_str(), "wb");
  std::fputs("not a configuration", file);
  std::fclose(file);
  EXPECT_EQ(sim.RunToExit({"--items", bad}), 2);
  EXPECT_NE(sim.Stderr().find(bad), std::string::npos) << sim.Stderr();
  EXPECT_FALSE(sim.LinkExists());
  EXPECT_EQ(sim.RunToExit({"--silent-on", "31"}), 2);
  EXPECT_EQ(sim.RunToExit({"--drop-rate", "1.5"}), 2);
}

// The options other tests build on: items the tester does not know, the
// bare-board item, and one request that is never answered.
TEST_F(SimLinkTest, UnknownBareBoardAndSilentItems) {
  ASSERT_TRUE(
      sim.Start({"--unknown", "21,31", "--bare-board", "--silent-on", "33.0"}));
  Open();
  for (uint8_t item : {21, 31}) {
    EXPECT_EQ(Request(link, krp::kGetText, item, 0).result, 5u);
    EXPECT_EQ(link.messageText(), Rejection(RequestName(krp::kGetText, item, 0),
                                            "The item identifier is unknown"));
  }
  EXPECT_EQ(Request(link, krp::kGetStruct, 13, 0).data.size(), 16u);
  EXPECT_EQ(Request(link, krp::kGetText, 33, 0).result, 1460u);
  EXPECT_EQ(link.messageText(),
            "No valid response received for the 'get location name (instance "
            "33.0)' command.\r\n\r\nRetries have been exhausted.");
  EXPECT_EQ(TextOf(Request(link, krp::kGetText, 33, 1).data), "BENCH 1");
}

void SimLinkTest::OpenPacedWithLongText() {
  const std::string in = sim.File("long.cfg");
  std::string error;
  ASSERT_TRUE(
      model::WriteConfigFile(in, Records({{37, 0, Bytes(250, 'S')}}), error));
  ASSERT_TRUE(sim.Start({"--items", in, "--pace"}));
  Open();
}

// Paced, 250 bytes of data at 28800 baud take 513 characters, 178 ms.
TEST_F(SimLinkTest, PacedAnswersTakeTheirWireTime) {
  ASSERT_NO_FATAL_FAILURE(OpenPacedWithLongText());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Request(link, krp::kGetText, 37, 0).data, Bytes(250, 'S'));
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(170));
}

// Paced, the host's characters cross the line too: a set of 250 bytes is
// 517 characters, heard 180 ms after it was written; its answer is short.
TEST_F(SimLinkTest, PacedRequestsAreHeardAfterTheirWireTime) {
  ASSERT_NO_FATAL_FAILURE(OpenPacedWithLongText());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Request(link, krp::kSetText, 37, 0, Bytes(250, 'T')).result, 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(175));
  EXPECT_EQ(Request(link, krp::kGetText, 37, 0).data, Bytes(250, 'T'));
}

TEST_F(SimLinkTest, TurnaroundDelaysEachAnswer) {
  ASSERT_TRUE(sim.Start({"--turnaround", "120"}));
  Open();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(TextOf(Request(link, krp::kGetText, 2, 0).data), "KT20318475");
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(120));
}

}  // namespace
}  // namespace simtest
