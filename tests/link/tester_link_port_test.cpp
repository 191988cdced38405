// The link's port layer: opening, rates, writes and buffered reads.
#include <string>

#include "tests/link/link_fixture.h"

namespace {

using test::LinkTest;

// The call list has no SetState, so opening only fills `dcb`; the rate is applied by SetBaudRate.
// With interval and multiplier at all ones and a constant of 100, a Win32 read returns at once if
// a byte is waiting and otherwise waits up to 100 ms, which gives the read step used below.
TEST_F(LinkTest, OpeningConfiguresThePortInOrderAndAppliesNothing) {
  platform::LineSettings dcb;
  ASSERT_EQ(link->OpenPort("COM12", dcb), 0u);
#ifdef _WIN32
  EXPECT_EQ(link->devicePath(), "\\\\.\\COM12");
#else
  EXPECT_EQ(link->devicePath(), "COM12");
#endif
  EXPECT_EQ(port->calls,
            (std::vector<std::string>{"Open " + link->devicePath(),
                                      "DisableEvents", "SetupQueues 4096 4096",
                                      "Purge", "SetTimeouts", "GetState"}));
  EXPECT_EQ(port->timeouts.readInterval, 0xFFFFFFFFu);
  EXPECT_EQ(port->timeouts.readTotalMultiplier, 0xFFFFFFFFu);
  EXPECT_EQ(port->timeouts.readTotalConstant, 100u);
  EXPECT_EQ(port->timeouts.writeTotalMultiplier, 1u);
  EXPECT_EQ(port->timeouts.writeTotalConstant, 1000u);
  // The link's settings replace what the driver reported.
  EXPECT_EQ(dcb.baudRate, 9600u);
  EXPECT_TRUE(dcb.outX && dcb.inX && dcb.dtrOn && dcb.rtsOn);
  EXPECT_EQ(dcb.xonLim, 100);
  EXPECT_EQ(dcb.xoffChar, 0x13);
}

// The open error is returned unchanged. The message starts with the name as the caller gave it,
// not the device path, and further text follows.
TEST_F(LinkTest, OpenFailureNamesThePortAsChosen) {
  port->openError = platform::kErrorFileNotFound;
  platform::LineSettings dcb;
  EXPECT_EQ(link->OpenPort("COM9", dcb), 2u);
  EXPECT_EQ(link->messageText().rfind("Cannot open COM9.\r\n\r\n", 0), 0u)
      << link->messageText();
  EXPECT_GT(link->messageText().size(),
            std::string("Cannot open COM9.\r\n\r\n").size());
  EXPECT_FALSE(link->portOpen());
}

// A 70-character name is refused before any port call is made.
TEST_F(LinkTest, PortNameTooLongForTheDevicePathIsRefused) {
  const std::string name(70, 'X');
  platform::LineSettings dcb;
  EXPECT_EQ(link->OpenPort(name.c_str(), dcb), platform::kErrorFilenameTooLong);
  EXPECT_TRUE(port->calls.empty()) << "nothing may be opened";
  EXPECT_NE(link->messageText().find("too long"), std::string::npos);
}

// A failed queue setup only leaves a message; the result stays 0 and the port stays open.
TEST_F(LinkTest, QueueSizeFailureIsReportedButOpeningGoesOn) {
  port->setupQueuesError = platform::kErrorInvalidParameter;
  platform::LineSettings dcb;
  EXPECT_EQ(link->OpenPort("COM1", dcb), 0u);
  EXPECT_EQ(link->messageText(), "Failed to set comms buffer sizes!");
  EXPECT_TRUE(link->portOpen());
}

TEST_F(LinkTest, SetBaudRateMapsTheIndexAndPurgesAroundTheSettle) {
  OpenPortOnly();
  platform::LineSettings dcb;
  const struct {
    int index;
    uint32_t rate;
  } cases[] = {{0, 9600}, {1, 19200}, {2, 28800}, {3, 9600}, {-1, 9600}};
  for (const auto& c : cases) {
    port->calls.clear();
    const uint64_t before = clock.now;
    ASSERT_EQ(link->SetBaudRate(dcb, c.index, 50), 0u);
    EXPECT_EQ(port->calls,
              (std::vector<std::string>{
                  "Purge", "SetState " + std::to_string(c.rate), "Purge"}));
    // The fake clock advances by exactly the settle time passed in, and it falls between the two
    // purges.
    EXPECT_EQ(clock.now - before, 50u);
  }
  port->setStateError = platform::kErrorInvalidParameter;
  // A SetState failure returns its own code, and the message starts with the two fixed lines.
  EXPECT_EQ(link->SetBaudRate(dcb, 2, 5), 87u);
  EXPECT_EQ(link->messageText().rfind(
                "Cannot start communications with the tester.\r\n\r\n"
                "Failed to set comm port to required RS232 settings.\r\n\r\n",
                0),
            0u);
}

TEST_F(LinkTest, WritesInPartsCompleteAndThreeStallsJamThePort) {
  OpenPortOnly();
  const std::string text = "0123456789";
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());

  // Each limit is what one write call accepts, and 0 is a stall. Two stalls with progress around
  // them still complete the write: "012", "", "3456", "", "789".
  port->writeLimits = {3, 0, 4, 0, 99};
  EXPECT_EQ(link->WritePort(bytes, text.size()), 0u);
  EXPECT_EQ(port->writes,
            (std::vector<std::string>{"012", "", "3456", "", "789"}));

  // The stall count belongs to the call: progress between stalls does not
  // reset it.
  port->writes.clear();
  // Writes go "", "01", "", "23", "", so the third stall comes after four characters have gone out
  // and still fails the call.
  port->writeLimits = {0, 2, 0, 2, 0, 2};
  EXPECT_EQ(link->WritePort(bytes, text.size()), platform::kErrorTimeout);
  EXPECT_EQ(port->writes.size(), 5u);
  EXPECT_EQ(link->detailText(),
            "Comm port is jammed - data transmission appears to be halted\r\n");

  port->writeLimits.clear();
  port->writeError = platform::kErrorIoDevice;
  // A write error is returned as its code, with the detail text prefixed.
  EXPECT_EQ(link->WritePort(bytes, 1), 1117u);
  EXPECT_EQ(link->detailText().rfind("Error writing to comm port.\r\n\r\n", 0),
            0u);
}

TEST_F(LinkTest, ReadWaitsInSteps) {
  OpenPortOnly();
  uint8_t c = 0;
  const struct {
    uint32_t firstWait;
    uint32_t steps;
  } cases[] = {{0, 1}, {100, 1}, {101, 2}, {200, 2}, {250, 3}, {1000, 10}};
  for (const auto& w : cases) {
    port->readSteps = 0;
    EXPECT_EQ(link->ReadPortByte(c, w.firstWait), platform::kErrorTimeout);
    EXPECT_EQ(port->readSteps, w.steps) << w.firstWait;
  }
  // A character in the third step is delivered.
  port->QueueSilence();
  port->QueueSilence();
  port->Queue("Z");
  EXPECT_EQ(link->ReadPortByte(c, 300), 0u);
  EXPECT_EQ(c, 'Z');

  // A read error ends the wait at once with its code, even with 1000 ms allowed.
  port->QueueError(platform::kErrorIoDevice);
  EXPECT_EQ(link->ReadPortByte(c, 1000), 1117u);
}

// "ABC" arrives in one port read. The link keeps "BC" itself, and a close and reopen do not
// discard them.
TEST_F(LinkTest, CharactersBeyondOneReadStayForLaterReadsAndSessions) {
  OpenPortOnly();
  port->Queue("ABC");
  uint8_t c = 0;
  ASSERT_EQ(link->ReadPortByte(c, 0), 0u);
  EXPECT_EQ(c, 'A');
  link->ClosePort();
  platform::LineSettings dcb;
  ASSERT_EQ(link->OpenPort("COM1", dcb), 0u);
  ASSERT_EQ(link->ReadPortByte(c, 0), 0u);
  EXPECT_EQ(c, 'B');
  ASSERT_EQ(link->ReadPortByte(c, 0), 0u);
  EXPECT_EQ(c, 'C');
}

}  // namespace
