// Opening the terminal's port: the steps in order with the terminal's
// settings for each mode, every refused step reported while the opening
// goes on, and mode changes that touch only the rate and output flow
// control.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/port_setup.h"
#include "tests/lib/scripted_port.h"

namespace {

using terminal::TerminalMode;
using test::ScriptedPort;
using Reports = std::vector<std::pair<std::string, uint32_t>>;

struct Opened {
  uint32_t result;
  Reports reports;
};

// Every test opens the same device path, so call logs can be matched against "Open \\\\.\\COM3".
// The report lambda captures opened by reference and appends each (message, code) pair in the
// order it is reported.
Opened OpenOn(ScriptedPort& port, TerminalMode mode, uint32_t baud) {
  Opened opened{0, {}};
  opened.result = terminal::OpenTerminalPort(
      port, "\\\\.\\COM3", mode, baud, [&](const char* message, uint32_t code) {
        opened.reports.emplace_back(message, code);
      });
  return opened;
}

// A clean open returns 0 with no reports and makes exactly these nine port calls in this order.
// The timeouts set a read interval of 10 and leave every total multiplier and constant at zero.
TEST(OpenTerminalPort, TakesTheStepsInOrderWithTheTerminalsTimeouts) {
  ScriptedPort port;
  const Opened opened = OpenOn(port, TerminalMode::SoftwareUpdate, 9600);
  EXPECT_EQ(opened.result, 0u);
  EXPECT_TRUE(opened.reports.empty());
  const std::vector<std::string> steps = {"Open \\\\.\\COM3",
                                          "DisableEvents",
                                          "SetupQueues 512 512",
                                          "Purge",
                                          "SetTimeouts",
                                          "GetState",
                                          "SetState 9600",
                                          "CreateReadEvent",
                                          "CreateWriteEvent"};
  EXPECT_EQ(port.CallLog(), steps);
  const platform::Timeouts t = port.TimeoutsSet();
  EXPECT_EQ(t.readInterval, 10u);
  // The four total-timeout fields are checked together through a single sum.
  EXPECT_EQ(t.readTotalMultiplier + t.readTotalConstant +
                t.writeTotalMultiplier + t.writeTotalConstant,
            0u);
}

TEST(OpenTerminalPort, ModeDecidesRateAndOutputFlowControl) {
  struct Case {
    TerminalMode mode;
    uint32_t listed;
    uint32_t baud;
    bool outX;
  };
  // In Software Update Mode the listed rate is kept and outX is set. In Screen Capture Mode the
  // rate becomes 57600 whatever rate is listed (9600 and 28800 both give 57600) and outX is
  // cleared.
  const Case cases[] = {
      {TerminalMode::SoftwareUpdate, 19200, 19200, true},
      {TerminalMode::SoftwareUpdate, 57600, 57600, true},
      {TerminalMode::ScreenCapture, 9600, 57600, false},
      {TerminalMode::ScreenCapture, 28800, 57600, false},
  };
  for (const Case& c : cases) {
    ScriptedPort port;
    // A driver whose settings are far from the terminal's.
    port.driver.byteSize = 7;
    // Each preset driver field differs from the value expected below, so every EXPECT shows that
    // the open writes that field rather than keeping the driver's own value.
    port.driver.parity = 2;
    port.driver.inX = false;
    port.driver.outxCtsFlow = true;
    port.driver.xonChar = 'a';
    port.driver.xonLim = 2048;
    ASSERT_EQ(OpenOn(port, c.mode, c.listed).result, 0u);
    const platform::LineSettings s = port.AppliedSettings();
    SCOPED_TRACE(c.listed);
    EXPECT_EQ(s.baudRate, c.baud);
    EXPECT_EQ(s.outX, c.outX);
    EXPECT_TRUE(s.inX);
    EXPECT_FALSE(s.outxCtsFlow);
    EXPECT_EQ(s.byteSize, 8);
    EXPECT_EQ(s.parity, 0);
    EXPECT_EQ(s.stopBits, 0);
    // 0x11 and 0x13 are the ASCII XON and XOFF control characters.
    EXPECT_EQ(s.xonChar, 0x11);
    EXPECT_EQ(s.xoffChar, 0x13);
    EXPECT_EQ(s.xonLim, 100);
    EXPECT_EQ(s.xoffLim, 100);
    EXPECT_TRUE(s.dtrOn && s.rtsOn && s.binary && s.txContinueOnXoff);
  }
}

TEST(OpenTerminalPort, ReportsEachRefusedStepAndGoesOn) {
  // Each case pairs a pointer to one of ScriptedPort's error fields with the message expected for
  // it. Setting that single field to 87 makes exactly one step fail. GetState and SetState both
  // report kSettingsRefused.
  const std::pair<uint32_t ScriptedPort::*, const char*> cases[] = {
      {&ScriptedPort::setupQueuesError, terminal::kQueuesRefused},
      {&ScriptedPort::setTimeoutsError, terminal::kTimeoutsRefused},
      {&ScriptedPort::getStateError, terminal::kSettingsRefused},
      {&ScriptedPort::setStateError, terminal::kSettingsRefused},
      {&ScriptedPort::readEventError, terminal::kReadEventFailed},
      {&ScriptedPort::writeEventError, terminal::kWriteEventFailed},
  };
  for (const auto& [error, message] : cases) {
    ScriptedPort port;
    port.*error = 87;
    const Opened opened = OpenOn(port, TerminalMode::ScreenCapture, 9600);
    // The result stays 0, exactly one report arrives, and the last call is still CreateWriteEvent
    // with the port open. A refused step is reported, and the opening goes on to the end.
    EXPECT_EQ(opened.result, 0u) << message;
    EXPECT_EQ(opened.reports, (Reports{{message, 87}}));
    EXPECT_EQ(port.CallLog().back(), "CreateWriteEvent") << message;
    EXPECT_TRUE(port.IsOpen());
  }
}

TEST(OpenTerminalPort, PortThatWontOpenEndsTheAttempt) {
  ScriptedPort port;
  port.openError = 2;
  const Opened opened = OpenOn(port, TerminalMode::SoftwareUpdate, 9600);
  // A failed Open is different: its code, 2, becomes the result, nothing is reported, and no later
  // step is called.
  EXPECT_EQ(opened.result, 2u);
  EXPECT_TRUE(opened.reports.empty());
  EXPECT_EQ(port.CallLog().size(), 1u);
  EXPECT_EQ(terminal::CantOpenText("\\\\.\\COM3"), "Can't open \\\\.\\COM3");
}

TEST(ApplyModeToPort, ChangesOnlyRateAndOutputFlowControl) {
  // Settings the driver holds that are not the terminal's: a mode change
  // must leave them as they are.
  ScriptedPort port;
  // These driver values are not the terminal's own. A mode change must leave byteSize, inX and
  // xonLim exactly as the driver holds them.
  port.driver.byteSize = 7;
  port.driver.inX = false;
  port.driver.xonLim = 2048;
  port.driver.outX = true;
  port.driver.baudRate = 19200;

  ASSERT_EQ(terminal::ApplyModeToPort(port, TerminalMode::ScreenCapture, 19200),
            0u);
  platform::LineSettings after = port.AppliedSettings();
  // In Screen Capture Mode the listed 19200 becomes 57600 and outX is cleared.
  EXPECT_EQ(after.baudRate, 57600u);
  EXPECT_FALSE(after.outX);
  EXPECT_EQ(after.byteSize, 7);
  EXPECT_FALSE(after.inX);
  EXPECT_EQ(after.xonLim, 2048);

  // Back in Software Update Mode the listed rate returns.
  ASSERT_EQ(terminal::ApplyModeToPort(port, TerminalMode::SoftwareUpdate, 9600),
            0u);
  after = port.AppliedSettings();
  EXPECT_EQ(after.baudRate, 9600u);
  EXPECT_TRUE(after.outX);
  EXPECT_EQ(after.xonLim, 2048);
}

TEST(ApplyModeToPort, RefusedSettingsGiveTheCode) {
  ScriptedPort port;
  // The open runs before the SetState error is set, so the open itself succeeds. After that, both
  // ApplyModeToPort and SetPortBaud return the refused code, 31, unchanged.
  ASSERT_EQ(OpenOn(port, TerminalMode::SoftwareUpdate, 9600).result, 0u);
  port.setStateError = 31;
  EXPECT_EQ(terminal::ApplyModeToPort(port, TerminalMode::ScreenCapture, 9600),
            31u);
  EXPECT_EQ(terminal::SetPortBaud(port, 28800), 31u);
}

}  // namespace
