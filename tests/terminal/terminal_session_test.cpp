// The terminal's session over a port in memory: receiving until closed,
// downloads beside the receive thread, closing that never waits for the
// tester, and changes of mode and rate on the open port.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "terminal/port_setup.h"
#include "terminal/terminal_session.h"
#include "tests/lib/scripted_port.h"

namespace {

using terminal::TerminalMode;
using test::ScriptedPort;
using Bytes = ScriptedPort::Bytes;
using Clock = std::chrono::steady_clock;
using Reports = std::vector<std::pair<std::string, uint32_t>>;

constexpr auto kQuick = std::chrono::milliseconds(1000);

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A file in memory.
class VectorSource : public terminal::DownloadSource {
 public:
  explicit VectorSource(Bytes bytes) : bytes_(std::move(bytes)) {}
  bool Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    *got = std::min(capacity, bytes_.size() - at_);
    std::copy_n(bytes_.begin() + at_, *got, buffer);
    at_ += *got;
    return true;
  }

 private:
  Bytes bytes_;
  size_t at_ = 0;
};

class SessionTest : public testing::Test {
 protected:
  SessionTest() {
    auto fake = std::make_unique<ScriptedPort>();
    port = fake.get();
    // A short stop grace: a held chunk is given up without a long wait.
    session = std::make_unique<terminal::TerminalSession>(
        std::move(fake), std::chrono::milliseconds(50));
  }

  void Open(TerminalMode mode = TerminalMode::SoftwareUpdate) {
    terminal::ReceiveSinks sinks;
    sinks.character = [this](uint8_t b) { received.push_back(char(b)); };
    ASSERT_EQ(session->Open("COM7", mode, 9600, sinks,
                            [this](const char* message, uint32_t code) {
                              reported.emplace_back(message, code);
                            }),
              0u);
    ASSERT_TRUE(session->receiving());
  }

  // The port calls made since the port was opened.
  std::vector<std::string> CallsSinceOpen() const {
    const std::vector<std::string> all = port->CallLog();
    const auto open = std::find(all.begin(), all.end(), "CreateWriteEvent");
    return {open == all.end() ? all.begin() : open + 1, all.end()};
  }

  // Text still reaches the pane: the receive thread reads on.
  void ExpectStillReceiving() {
    const size_t before = received.size();
    port->Deliver(Text("go on"));
    ASSERT_TRUE(port->WaitForPendingRead());
    EXPECT_EQ(received.substr(before), "go on");
  }

  // How long Close took.
  Clock::duration TimedClose() {
    const auto start = Clock::now();
    session->Close();
    return Clock::now() - start;
  }

  ScriptedPort* port;
  std::unique_ptr<terminal::TerminalSession> session;
  std::string received;
  Reports reported;
};

TEST_F(SessionTest, ReceivesUntilClosedAndCloseEndsAPendingReadAtOnce) {
  Open();
  port->Deliver(Text("hello\r\n"));
  ASSERT_TRUE(port->WaitForPendingRead());
  // The read is pending again, so the bytes before it are through.
  EXPECT_EQ(received, "hello\r\n");

  EXPECT_LT(TimedClose(), kQuick);
  EXPECT_FALSE(session->receiving());
  EXPECT_EQ(port->CallLog().back(), "Close");
}

TEST_F(SessionTest, DownloadGoesOutWholeWhileTheReceiverRuns) {
  Open();
  Bytes file(600);
  for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 13);
  port->Hold(true);
  ASSERT_TRUE(session->StartDownload(std::make_unique<VectorSource>(file)));
  ASSERT_TRUE(port->WaitForHeldWrite());
  EXPECT_FALSE(session->StartDownload(std::make_unique<VectorSource>(file)))
      << "a second download while one runs";
  port->Hold(false);
  port->Deliver(Text("echo"));

  EXPECT_EQ(session->FinishDownload(), terminal::DownloadEnd::kEndOfFile);
  EXPECT_FALSE(session->downloading());
  EXPECT_EQ(port->AllWritten(), file);
  ASSERT_TRUE(port->WaitForPendingRead());
  EXPECT_EQ(received, "echo");
}

TEST_F(SessionTest, CloseEndsAWriteHeldByTheTester) {
  Open();
  port->Hold(true);
  ASSERT_TRUE(session->StartDownload(
      std::make_unique<VectorSource>(Bytes(1000, 0x55))));
  ASSERT_TRUE(port->WaitForHeldWrite());

  EXPECT_LT(TimedClose(), kQuick);
  EXPECT_FALSE(session->downloading());
  EXPECT_EQ(session->FinishDownload(), terminal::DownloadEnd::kWriteFailed);
  EXPECT_TRUE(port->AllWritten().empty());
}

TEST_F(SessionTest, PortThatCannotBeOpenedStartsNoThread) {
  port->openError = platform::kErrorFileNotFound;
  EXPECT_EQ(session->Open("COM9", TerminalMode::SoftwareUpdate, 9600, {}),
            platform::kErrorFileNotFound);
  EXPECT_FALSE(session->receiving());
  EXPECT_FALSE(
      session->StartDownload(std::make_unique<VectorSource>(Bytes(10, 1))));
  EXPECT_EQ(port->CallLog(), std::vector<std::string>{"Open COM9"});
}


TEST_F(SessionTest, ModeChangeStopsADownloadTheTesterHolds) {
  // The tester holds our output with XOFF and never lets go: the change
  // gives the chunk up after the grace, and the port and its receive
  // thread carry on in the new mode.
  Open();
  port->Hold(true);
  ASSERT_TRUE(session->StartDownload(
      std::make_unique<VectorSource>(Bytes(600, 0x55))));
  ASSERT_TRUE(port->WaitForHeldWrite());

  const auto start = Clock::now();
  EXPECT_EQ(session->ChangeMode(TerminalMode::ScreenCapture, 9600), 0u);
  EXPECT_LT(Clock::now() - start, kQuick);
  // (Still held, it would keep FinishDownload waiting; Close ends it.)
  ASSERT_FALSE(session->downloading());
  EXPECT_EQ(session->FinishDownload(), terminal::DownloadEnd::kWriteFailed);
  EXPECT_TRUE(port->AllWritten().empty());
  const std::vector<std::string> steps = {"CancelWrites", "AllowWrites",
                                          "GetState", "SetState 57600"};
  EXPECT_EQ(CallsSinceOpen(), steps);
  EXPECT_EQ(port->AppliedSettings().baudRate, 57600u);
  EXPECT_TRUE(port->IsOpen());
  EXPECT_TRUE(session->receiving());

  // Back in Software Update Mode the next download goes out whole.
  ASSERT_EQ(session->ChangeMode(TerminalMode::SoftwareUpdate, 9600), 0u);
  ExpectStillReceiving();
  port->Hold(false);
  const Bytes file = Text("next file");
  ASSERT_TRUE(session->StartDownload(std::make_unique<VectorSource>(file)));
  EXPECT_EQ(session->FinishDownload(), terminal::DownloadEnd::kEndOfFile);
  EXPECT_EQ(port->AllWritten(), file);
  EXPECT_TRUE(reported.empty());
}

TEST_F(SessionTest, ModeChangeLetsAFinishedDownloadBe) {
  Open();
  const Bytes file = Text("whole");
  ASSERT_TRUE(session->StartDownload(std::make_unique<VectorSource>(file)));
  ASSERT_EQ(session->FinishDownload(), terminal::DownloadEnd::kEndOfFile);
  EXPECT_EQ(session->ChangeMode(TerminalMode::ScreenCapture, 9600), 0u);
  EXPECT_EQ(port->AllWritten(), file);
  const std::vector<std::string> steps = {"GetState", "SetState 57600"};
  EXPECT_EQ(CallsSinceOpen(), steps) << "nothing to cancel";
}

TEST_F(SessionTest, RateAndModeChangesRewriteTheOpenPort) {
  // Each step on the open port: the rate and output flow control it
  // leaves, or no setting written at all (0 for the rate).
  struct Change {
    const char* what;
    bool mode;  // a mode change, else a rate change
    TerminalMode to;
    uint32_t listed;
    uint32_t baud;
    bool outX;
  };
  const Change changes[] = {
      {"rate", false, {}, 19200, 19200, true},
      {"to capture", true, TerminalMode::ScreenCapture, 19200, 57600, false},
      {"rate while capturing", false, {}, 9600, 0, false},
      {"back to update", true, TerminalMode::SoftwareUpdate, 9600, 9600, true},
      {"top rate", false, {}, 57600, 57600, true},
  };
  Open();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const size_t callsBefore = port->CallLog().size();
    const uint32_t result = c.mode ? session->ChangeMode(c.to, c.listed)
                                   : session->ChangeBaud(c.listed);
    EXPECT_EQ(result, 0u);
    const std::vector<std::string> calls = port->CallLog();
    const std::vector<std::string> made(calls.begin() + callsBefore,
                                        calls.end());
    if (c.baud == 0) {
      EXPECT_TRUE(made.empty());
      continue;
    }
    EXPECT_EQ(made, (std::vector<std::string>{
                        "GetState", "SetState " + std::to_string(c.baud)}));
    EXPECT_EQ(port->AppliedSettings().baudRate, c.baud);
    EXPECT_EQ(port->AppliedSettings().outX, c.outX);
  }
  // The port was never opened again, and still receives.
  const std::vector<std::string> calls = port->CallLog();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Open COM7"), 1);
  ExpectStillReceiving();
}

TEST_F(SessionTest, ChangesWithNoPortOpenTouchNothing) {
  EXPECT_EQ(session->ChangeBaud(19200), 0u);
  EXPECT_EQ(session->ChangeMode(TerminalMode::ScreenCapture, 19200), 0u);
  EXPECT_TRUE(port->CallLog().empty());
}

TEST_F(SessionTest, RefusedSettingsAreReportedAndTheSessionGoesOn) {
  struct Case {
    const char* step;
    uint32_t ScriptedPort::*error;
    bool mode;
  };
  const Case cases[] = {{"GetState", &ScriptedPort::getStateError, true},
                        {"SetState", &ScriptedPort::setStateError, true},
                        {"GetState", &ScriptedPort::getStateError, false},
                        {"SetState", &ScriptedPort::setStateError, false}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " mode "
                                    << c.mode);
    reported.clear();
    port->*c.error = 31;
    const uint32_t result =
        c.mode ? session->ChangeMode(TerminalMode::SoftwareUpdate, 19200)
               : session->ChangeBaud(28800);
    port->*c.error = 0;
    EXPECT_EQ(result, 31u);
    EXPECT_EQ(reported, (Reports{{terminal::kSettingsRefused, 31}}));
    EXPECT_TRUE(port->IsOpen());
  }
  ExpectStillReceiving();
}

}  // namespace
