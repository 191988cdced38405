// The POSIX serial port backend against a real pseudo-terminal: the backend
// opens the slave, the test plays the other end on the master. The waits
// are real but short (time-outs of 100 ms and less).
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/port_opening.h"
#include "platform/posix/termios2_rate.h"
#include "platform/serial_port.h"
#include "platform/system_error.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// The largest time-out value; the read cases show how the backend treats it in each field.
constexpr uint32_t kMax = Timeouts::kMaxDword;

// Whole milliseconds elapsed, truncated by duration_cast; the steady clock keeps the timing bounds
// clear of wall-clock changes.
int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                               start)
      .count();
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The programs' read time-outs, and a write time-out of writeMs.
Timeouts ProgramTimeouts(uint32_t writeMs = 100) {
  // With interval and multiplier at kMax and a constant of 100, the read cases expect queued data
  // at once, else the first byte, else an empty read after about 100 ms. The write multiplier of 0
  // keeps a write's limit at writeMs whatever its size: with 80, the short writes below take 70 to
  // 500 ms.
  Timeouts t;
  t.readInterval = kMax;
  t.readTotalMultiplier = kMax;
  t.readTotalConstant = 100;
  t.writeTotalMultiplier = 0;
  t.writeTotalConstant = writeMs;
  return t;
}

class SerialPortPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The open, grant, unlock and name calls must come in this order before the slave path can be
    // opened.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0) << std::strerror(errno);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    char name[128] = {};
    ASSERT_EQ(ptsname_r(master_, name, sizeof name), 0);
    slavePath_ = name;
    struct termios raw {};
    ASSERT_EQ(tcgetattr(master_, &raw), 0);
    // Raw mode turns off echo and line editing, so the master sees the bytes exactly as written.
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(master_, TCSANOW, &raw), 0);
    // The port is created closed; each test opens the slave itself.
    port_ = CreateSerialPort();
  }

  void TearDown() override {
    // Close the port before the master; master_ is -1 when a test has already closed it.
    if (port_) port_->Close();
    if (master_ >= 0) close(master_);
  }

  // Opens the slave with the programs' settings (8N1, flow control as
  // given) and time-outs.
  void OpenSlave(bool xonXoff = false, uint32_t baud = 9600,
                 const Timeouts& timeouts = ProgramTimeouts()) {
    // The backend's calls in the programs' order; the purge drops anything the pty held before the
    // open.
    ASSERT_EQ(port_->Open(slavePath_), kOk);
    ASSERT_TRUE(port_->IsOpen());
    EXPECT_EQ(port_->DisableEvents(), kOk);
    EXPECT_EQ(port_->SetupQueues(4096, 4096), kOk);
    EXPECT_EQ(port_->Purge(), kOk);
    LineSettings settings;
    // Reading the state first keeps every field the test does not set.
    ASSERT_EQ(port_->GetState(settings), kOk);
    settings.baudRate = baud;
    settings.byteSize = 8;
    settings.parity = 0;
    settings.stopBits = 0;
    settings.outX = xonXoff;
    settings.inX = xonXoff;
    ASSERT_EQ(port_->SetState(settings), kOk);
    ASSERT_EQ(port_->SetTimeouts(timeouts), kOk);
  }

  void MasterWrite(const Bytes& bytes) {
    // A short write fails the assertion; ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }

  // What the master receives within waitMs.
  Bytes MasterRead(int waitMs) {
    Bytes got;
    const auto start = Clock::now();
    for (;;) {
      // The time left is worked out again each round, so the whole wait stays within waitMs: with
      // 100, a chunk at 20 ms leaves 80 for the next poll.
      const int left = waitMs - static_cast<int>(MsSince(start));
      struct pollfd entry {
        master_, POLLIN, 0
      };
      // Stopping at left <= 0 matters, because poll with a negative time-out waits without end.
      if (left <= 0 || poll(&entry, 1, left) <= 0) return got;
      uint8_t chunk[4096];
      const ssize_t n = read(master_, chunk, sizeof chunk);
      // Zero or an error from read ends the collection with what has arrived.
      if (n <= 0) return got;
      got.insert(got.end(), chunk, chunk + n);
    }
  }

  // Reads through the port; returns the result, the bytes, the time taken.
  uint32_t PortRead(Bytes& bytes, int64_t& ms, size_t capacity = 64) {
    // Filled to capacity, then cut to the count Read reports, so the vector holds only what was
    // read; ms times the Read call alone.
    bytes.assign(capacity, 0);
    size_t got = 0;
    const auto start = Clock::now();
    const uint32_t result = port_->Read(bytes.data(), capacity, &got);
    ms = MsSince(start);
    bytes.resize(got);
    return result;
  }

  int master_ = -1;
  std::string slavePath_;
  std::unique_ptr<SerialPort> port_;
};

TEST_F(SerialPortPosixTest, MissingPathFailsWithFileNotFoundAndText) {
  EXPECT_EQ(port_->Open("/dev/orvantis-no-such-port"), kErrorFileNotFound);
  EXPECT_FALSE(port_->IsOpen());
  EXPECT_FALSE(SystemErrorText(kErrorFileNotFound).empty());
}

TEST_F(SerialPortPosixTest, SecondOpenIsRefusedLikeWindowsNoSharing) {
  OpenSlave();
  auto second = CreateSerialPort();
  // While one port holds the slave a second Open is refused, and succeeds after Close.
  EXPECT_EQ(second->Open(slavePath_), kErrorSharingViolation);
  EXPECT_FALSE(second->IsOpen());
  port_->Close();
  EXPECT_EQ(second->Open(slavePath_), kOk);
}

TEST_F(SerialPortPosixTest, ClosedPortRefusesAndClosingTwiceIsHarmless) {
  OpenSlave();
  port_->Close();
  port_->Close();
  EXPECT_FALSE(port_->IsOpen());
  Bytes bytes;
  int64_t ms = 0;
  EXPECT_EQ(PortRead(bytes, ms), kErrorInvalidHandle);
  // written starts at 1 to show that a refused Write sets it to 0.
  size_t written = 1;
  const uint8_t byte = 'x';
  EXPECT_EQ(port_->Write(&byte, 1, &written), kErrorInvalidHandle);
  EXPECT_EQ(written, 0u);
}

TEST_F(SerialPortPosixTest, RateSetOnSlaveIsSeenOnMaster) {
  // The rate is checked both from the master side and through GetState; Close at the end of each
  // round lets the next OpenSlave succeed.
  for (uint32_t rate : {9600u, 19200u, 28800u, 57600u}) {
    SCOPED_TRACE(rate);
    OpenSlave(false, rate);
    uint32_t seen = 0;
    ASSERT_EQ(GetLineRate(master_, seen), 0);
    EXPECT_EQ(seen, rate);
    LineSettings back;
    ASSERT_EQ(port_->GetState(back), kOk);
    EXPECT_EQ(back.baudRate, rate);
    EXPECT_EQ(back.byteSize, 8);
    EXPECT_EQ(back.parity, 0);
    EXPECT_EQ(back.stopBits, 0);
    port_->Close();
  }
}

TEST_F(SerialPortPosixTest, StateRoundTripKeepsTheFields) {
  OpenSlave();
  LineSettings settings;
  ASSERT_EQ(port_->GetState(settings), kOk);
  settings.baudRate = 28800;  // (a pty keeps CS8 and no parity whatever
                              // is set, so parity is not checked here)
  settings.stopBits = 2;
  settings.outX = true;
  settings.inX = false;
  settings.xonLim = 2048;
  settings.xoffLim = 512;
  settings.evtChar = 'E';
  ASSERT_EQ(port_->SetState(settings), kOk);
  LineSettings back;
  ASSERT_EQ(port_->GetState(back), kOk);
  EXPECT_EQ(back.baudRate, 28800u);
  EXPECT_EQ(back.stopBits, 2);
  EXPECT_TRUE(back.outX);
  EXPECT_FALSE(back.inX);
  EXPECT_EQ(back.xonLim, 2048);
  EXPECT_EQ(back.xoffLim, 512);
  EXPECT_EQ(back.evtChar, 'E');
  settings.byteSize = 9;
  // A byte size of 9 is refused with kErrorInvalidParameter.
  EXPECT_EQ(port_->SetState(settings), kErrorInvalidParameter);
}

struct ReadCase {
  const char* name;
  Timeouts timeouts;
  Bytes queued;  // at the slave before Read
  Bytes later;   // written by the master laterMs into the Read
  int laterMs;
  Bytes expected;
  // Bounds are loose to allow for scheduling delays.
  int64_t minMs, maxMs;  // loose bounds on the time Read takes
};

TEST_F(SerialPortPosixTest, ReadStepSemantics) {
  // Only the interval is set, the rest zero: the read waits for the first byte, then a 10 ms gap
  // ends it.
  Timeouts interval;  // the terminal's interval time-outs
  interval.readInterval = 10;
  const ReadCase cases[] = {
      {"queued data returns at once",
       ProgramTimeouts(),
       {'a', 'b', 'c'},
       {},
       0,
       {'a', 'b', 'c'},
       0,
       60},
      {"nothing returns empty after the constant",
       ProgramTimeouts(),
       {},
       {},
       0,
       {},
       90,
       400},
      {"a character mid-wait returns early",
       ProgramTimeouts(),
       {},
       {'k'},
       30,
       {'k'},
       20,
       90},
      {"interval: blocks for the first, then a 10 ms gap ends it",
       interval,
       {},
       {'x', 'y'},
       60,
       {'x', 'y'},
       50,
       300},
      {"interval: queued data ends after the gap",
       interval,
       {'q'},
       {},
       0,
       {'q'},
       5,
       200},
      {"all zero: blocks until a character",
       Timeouts(),
       {},
       {'z'},
       60,
       {'z'},
       50,
       300},
  };
  // One open serves every case; only the time-outs change between them.
  OpenSlave();
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(port_->SetTimeouts(c.timeouts), kOk);
    if (!c.queued.empty()) {
      MasterWrite(c.queued);
      // The 30 ms pause gives the pty time to pass the bytes to the slave before the Read starts.
      SleepMs(30);  // let the pty pass it to the slave
    }
    std::thread peer;
    if (!c.later.empty()) {
      // The thread captures c by reference; it is joined before the loop moves on, so c outlives
      // it.
      peer = std::thread([&] {
        SleepMs(c.laterMs);
        MasterWrite(c.later);
      });
    }
    Bytes bytes;
    int64_t ms = 0;
    EXPECT_EQ(PortRead(bytes, ms), kOk);
    // peer stays default-constructed when a case has no later bytes, and joining that would throw,
    // hence the check.
    if (peer.joinable()) peer.join();
    EXPECT_EQ(bytes, c.expected);
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
  }
}

// The link sets its time-outs before its line (the opening, then the
// rate), and writes between its reads: the read step must hold through
// both, each read one step.
TEST_F(SerialPortPosixTest, ReadStepHoldsInTheLinksOrderAndAcrossWrites) {
  LineSettings settings;
  // Time-outs are set inside OpenAndPrepare, before the rate is set, as the link does it.
  ASSERT_EQ(OpenAndPrepare(*port_, slavePath_, 4096, ProgramTimeouts(),
                           settings, nullptr),
            kOk);
  settings.baudRate = 28800;
  settings.outX = settings.inX = false;
  ASSERT_EQ(port_->SetState(settings), kOk);

  const Bytes request = {'0', '1', '\r'};
  size_t written = 0;
  ASSERT_EQ(port_->Write(request.data(), request.size(), &written), kOk);
  // The request must reach the master unchanged before the read steps are checked.
  EXPECT_EQ(MasterRead(100), request);

  Bytes bytes;
  int64_t ms = 0;
  // Nothing queued: one step waits out the 100 ms constant and returns empty.
  EXPECT_EQ(PortRead(bytes, ms), kOk);
  EXPECT_TRUE(bytes.empty()) << "nothing came: one empty step";
  EXPECT_GE(ms, 90);
  EXPECT_LE(ms, 400);

  MasterWrite({'a', 'n', 's'});
  SleepMs(30);
  EXPECT_EQ(PortRead(bytes, ms), kOk);
  EXPECT_EQ(bytes, (Bytes{'a', 'n', 's'})) << "what is queued, at once";
  EXPECT_LE(ms, 60);

  // A byte arriving 30 ms into the step must end it well before the constant.
  std::thread peer([&] {
    SleepMs(30);
    MasterWrite({'k'});
  });
  EXPECT_EQ(PortRead(bytes, ms), kOk);
  peer.join();
  EXPECT_EQ(bytes, Bytes{'k'}) << "the first character ends the step";
  EXPECT_LT(ms, 90);
}

TEST_F(SerialPortPosixTest, ReadFillsCapacityAndLeavesTheRest) {
  OpenSlave();
  MasterWrite({'1', '2', '3', '4', '5'});
  SleepMs(30);
  Bytes bytes;
  int64_t ms = 0;
  // A capacity of 2 takes two bytes and leaves three queued for the next Read.
  EXPECT_EQ(PortRead(bytes, ms, 2), kOk);
  EXPECT_EQ(bytes, (Bytes{'1', '2'}));
  EXPECT_EQ(PortRead(bytes, ms), kOk);
  EXPECT_EQ(bytes, (Bytes{'3', '4', '5'}));
}

TEST_F(SerialPortPosixTest, WriteReachesThePeer) {
  OpenSlave();
  // Bytes such as 0x02 and 0x03 must pass through unchanged.
  const Bytes frame = {0x02, 'K', 'R', 'P', 0x03};
  size_t written = 0;
  EXPECT_EQ(port_->Write(frame.data(), frame.size(), &written), kOk);
  EXPECT_EQ(written, frame.size());
  EXPECT_EQ(MasterRead(200), frame);
}

TEST_F(SerialPortPosixTest, UndrainedWriteReturnsShortAfterTimeout) {
  OpenSlave(false, 9600, ProgramTimeouts(80));
  // With nothing reading the master, the write fills the pty and stalls until the 80 ms write
  // limit; it still returns kOk, with a short count.
  const Bytes big(1 << 20, 'u');  // far more than the pty buffers hold
  size_t written = 0;
  const auto start = Clock::now();
  EXPECT_EQ(port_->Write(big.data(), big.size(), &written), kOk);
  const int64_t ms = MsSince(start);
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, big.size());
  EXPECT_GE(ms, 70);
  EXPECT_LE(ms, 500);
}

TEST_F(SerialPortPosixTest, WriteHeldByXoffReturnsShortThenXonReleases) {
  OpenSlave(true, 9600, ProgramTimeouts(80));
  // With output flow control on, XOFF from the master halts the slave's output.
  MasterWrite({0x13});  // XOFF
  SleepMs(30);
  const Bytes data = {'h', 'e', 'l', 'd'};
  // 99 marks whether Write sets the count at all.
  size_t written = 99;
  const auto start = Clock::now();
  EXPECT_EQ(port_->Write(data.data(), data.size(), &written), kOk);
  const int64_t ms = MsSince(start);
  EXPECT_LT(written, data.size());
  EXPECT_GE(ms, 70);
  EXPECT_LE(ms, 500);
  EXPECT_TRUE(MasterRead(50).empty());
  MasterWrite({0x11});  // XON
  SleepMs(30);
  // After XON only the remainder is written; the master must then see all four bytes in order,
  // including any held back by the XOFF.
  EXPECT_EQ(
      port_->Write(data.data() + written, data.size() - written, &written),
      kOk);
  EXPECT_EQ(MasterRead(200), data);
}

TEST_F(SerialPortPosixTest, XonXoffBytesReachReadOnlyWithoutFlowControl) {
  struct Case {
    bool xonXoff;
    Bytes expected;
  };
  // Without flow control the XON and XOFF bytes are ordinary data; with it they are consumed and
  // only 'A' reaches Read.
  const Case cases[] = {
      {false, {0x11, 0x13, 'A', 0x11}},
      {true, {'A'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xonXoff);
    OpenSlave(c.xonXoff);
    MasterWrite({0x11, 0x13, 'A', 0x11});
    SleepMs(30);
    Bytes bytes;
    int64_t ms = 0;
    EXPECT_EQ(PortRead(bytes, ms), kOk);
    EXPECT_EQ(bytes, c.expected);
    port_->Close();
  }
}

TEST_F(SerialPortPosixTest, PurgeDropsPendingInput) {
  OpenSlave();
  MasterWrite({'o', 'l', 'd'});
  SleepMs(30);
  EXPECT_EQ(port_->Purge(), kOk);
  // Interval at kMax, the rest zero: the cases expect Read to return at once with whatever is
  // queued, here nothing once the purge has run.
  Timeouts immediate;
  immediate.readInterval = kMax;
  ASSERT_EQ(port_->SetTimeouts(immediate), kOk);
  Bytes bytes;
  int64_t ms = 0;
  EXPECT_EQ(PortRead(bytes, ms), kOk);
  EXPECT_TRUE(bytes.empty());
  EXPECT_LE(ms, 50);
}

TEST_F(SerialPortPosixTest, HungUpPeerFailsReadAndWriteWithIoDeviceError) {
  OpenSlave();
  // Closing the master hangs up the slave; master_ is set to -1 so TearDown does not close it
  // twice.
  close(master_);
  master_ = -1;
  Bytes bytes;
  int64_t ms = 0;
  // A hang-up fails Read with kErrorIoDevice within 50 ms instead of waiting out the 100 ms
  // time-out.
  EXPECT_EQ(PortRead(bytes, ms), kErrorIoDevice);
  EXPECT_TRUE(bytes.empty());
  EXPECT_LE(ms, 50);
  EXPECT_FALSE(SystemErrorText(kErrorIoDevice).empty());
  size_t written = 0;
  const uint8_t byte = 'x';
  EXPECT_EQ(port_->Write(&byte, 1, &written), kErrorIoDevice);
}

}  // namespace
}  // namespace platform
