// The terminal's POSIX port against a real pseudo-terminal: the port opens
// the slave as the terminal does, the test plays the tester on the master.
// Waits are bounded and short; nothing here waits for a time-out by the
// second.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "terminal/capture_encoder.h"
#include "terminal/port_setup.h"
#include "terminal/terminal_port.h"
#include "terminal/terminal_session.h"
#include "tests/terminal/capture_test_support.h"

namespace {

using terminal::TerminalMode;
using terminal::TerminalPort;
using test::Bytes;
using test::operator+;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kQuick = std::chrono::milliseconds(500);
constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;

struct ReadResult {
  uint32_t code;
  Bytes bytes;
};

ReadResult ReadOnce(TerminalPort& port) {
  uint8_t buffer[terminal::kReadChunk];
  size_t got = 0;
  const uint32_t code = port.Read(buffer, sizeof buffer, &got);
  return {code, Bytes(buffer, buffer + got)};
}

class TerminalPortPosixTest : public testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0) << std::strerror(errno);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    char name[128] = {};
    ASSERT_EQ(ptsname_r(master_, name, sizeof name), 0);
    slave_ = name;
    port_ = terminal::CreateTerminalPort();
  }

  void TearDown() override {
    if (port_) port_->Close();
    if (master_ >= 0) close(master_);
  }

  void Open(TerminalMode mode, uint32_t baud = 57600) {
    std::string problems;
    const uint32_t result = terminal::OpenTerminalPort(
        *port_, slave_, mode, baud,
        [&](const char* message, uint32_t) { problems += message; });
    ASSERT_EQ(result, 0u);
    ASSERT_EQ(problems, "");
  }

  // The tester sends.
  void Send(const Bytes& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }

  // Breaks the line, so that whatever still waits on the port returns: the
  // guard of every wait here, so that a fault fails a test and never hangs
  // it.
  void HangUp() {
    if (port_) port_->Interrupt();
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  // True when future is ready in time; else hangs up so that it gets so.
  template <typename T>
  bool Ready(std::future<T>& future) {
    if (future.wait_for(kPatience) == std::future_status::ready) return true;
    HangUp();
    future.wait_for(kPatience);
    return false;
  }

  // Reads until count bytes have come or a read fails; *reads counts them.
  Bytes ReadBytes(size_t count, size_t* reads = nullptr) {
    auto future = std::async(std::launch::async, [&] {
      Bytes got;
      size_t n = 0;
      while (got.size() < count) {
        const ReadResult result = ReadOnce(*port_);
        if (result.code != 0) break;
        EXPECT_LE(result.bytes.size(), terminal::kReadChunk);
        got.insert(got.end(), result.bytes.begin(), result.bytes.end());
        ++n;
      }
      if (reads != nullptr) *reads = n;
      return got;
    });
    EXPECT_TRUE(Ready(future)) << "fewer than " << count << " bytes came";
    return future.get();
  }

  // What the tester received until nothing more came for ms.
  Bytes Received(int ms) { return ReceivedUpTo(SIZE_MAX, ms); }

  // The next count bytes the tester receives (fewer if they stop coming).
  Bytes ReceivedUpTo(size_t count, int ms = 1000) {
    Bytes bytes;
    struct pollfd entry = {master_, POLLIN, 0};
    while (bytes.size() < count && poll(&entry, 1, ms) > 0) {
      uint8_t buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
  }

  // The tester stops our output; then a write of chunk starts on a thread
  // of its own and waits. chunk must outlive the write.
  std::future<uint32_t> HeldWrite(const Bytes& chunk) {
    Send({kXoff, 'm'});
    // Once the marker is read, the XOFF before it has been taken.
    EXPECT_EQ(ReadBytes(1), Bytes{'m'});
    auto write = std::async(std::launch::async, [&] {
      size_t written = 0;
      return port_->Write(chunk.data(), chunk.size(), &written);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return write;
  }

  int master_ = -1;
  std::string slave_;
  std::unique_ptr<TerminalPort> port_;
};

TEST_F(TerminalPortPosixTest, BurstEndsAReadWithoutWaitingForAFullBuffer) {
  Open(TerminalMode::SoftwareUpdate);
  auto read = std::async(std::launch::async, [&] { return ReadOnce(*port_); });
  Send({'h', 'e', 'l', 'l', 'o'});
  ASSERT_TRUE(Ready(read));
  const ReadResult result = read.get();
  EXPECT_EQ(result.code, 0u);
  EXPECT_EQ(result.bytes, (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

TEST_F(TerminalPortPosixTest, ReadTakesAtMost256AndTheRestComesNext) {
  Open(TerminalMode::ScreenCapture);
  Bytes sent(300);
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = uint8_t(i);
  Send(sent);
  size_t reads = 0;
  EXPECT_EQ(ReadBytes(sent.size(), &reads), sent);
  EXPECT_GE(reads, 2u);
}

TEST_F(TerminalPortPosixTest, XonXoffReachTheReaderOnlyInScreenCaptureMode) {
  // XOFF before XON, so that our output is not left stopped.
  const Bytes sent = {'a', kXoff, 'b', kXon, 'c'};
  const std::pair<TerminalMode, Bytes> cases[] = {
      {TerminalMode::ScreenCapture, sent},
      {TerminalMode::SoftwareUpdate, {'a', 'b', 'c'}},
  };
  for (const auto& [mode, expected] : cases) {
    Open(mode);
    Send(sent);
    // One more byte, so that a wrong mode shows as a wrong byte, not a wait.
    Send({'!'});
    Bytes got = ReadBytes(expected.size() + 1);
    EXPECT_EQ(got, expected + Bytes{'!'});
    port_->Close();
  }
}

TEST_F(TerminalPortPosixTest, XoffHoldsAWriteUntilXon) {
  Open(TerminalMode::SoftwareUpdate);
  const Bytes chunk(200, 'x');
  auto write = HeldWrite(chunk);
  EXPECT_TRUE(Received(100).empty());
  EXPECT_EQ(write.wait_for(std::chrono::milliseconds(0)),
            std::future_status::timeout);

  Send({kXon});
  ASSERT_TRUE(Ready(write));
  EXPECT_EQ(write.get(), 0u);
  EXPECT_EQ(ReceivedUpTo(chunk.size()), chunk);
}

TEST_F(TerminalPortPosixTest, InterruptEndsAPendingReadAndAHeldWriteAtOnce) {
  Open(TerminalMode::SoftwareUpdate);
  const Bytes chunk(200, 'x');
  auto write = HeldWrite(chunk);
  auto read = std::async(std::launch::async, [&] { return ReadOnce(*port_); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  const auto start = Clock::now();
  port_->Interrupt();
  ASSERT_TRUE(Ready(read));
  ASSERT_TRUE(Ready(write));
  EXPECT_LT(Clock::now() - start, kQuick);
  EXPECT_EQ(read.get().code, platform::kErrorOperationAborted);
  EXPECT_EQ(write.get(), platform::kErrorOperationAborted);

  // Later reads fail at once too, even with bytes waiting.
  Send({'z'});
  EXPECT_EQ(ReadOnce(*port_).code, platform::kErrorOperationAborted);
}

TEST_F(TerminalPortPosixTest, CancelWritesEndsAHeldWriteAndLetsReadsGoOn) {
  Open(TerminalMode::SoftwareUpdate);
  const Bytes chunk(200, 'x');
  auto write = HeldWrite(chunk);

  const auto start = Clock::now();
  port_->CancelWrites();
  ASSERT_TRUE(Ready(write));
  EXPECT_LT(Clock::now() - start, kQuick);
  EXPECT_EQ(write.get(), platform::kErrorOperationAborted);
  size_t written = 0;
  EXPECT_EQ(port_->Write(chunk.data(), 1, &written),
            platform::kErrorOperationAborted)
      << "a write after the cancel";

  // The reader was never woken, and bytes still come in.
  Send({'r'});
  EXPECT_EQ(ReadBytes(1), Bytes{'r'});

  // Allowed again, writes go out once the tester lets go.
  port_->AllowWrites();
  Send({kXon});
  const Bytes after = {'o', 'k'};
  EXPECT_EQ(port_->Write(after.data(), after.size(), &written), 0u);
  EXPECT_EQ(ReceivedUpTo(after.size()), after);
}

TEST_F(TerminalPortPosixTest, PortIsOpenedExclusively) {
  Open(TerminalMode::SoftwareUpdate);
  auto second = terminal::CreateTerminalPort();
  EXPECT_EQ(second->Open(slave_), platform::kErrorSharingViolation);
  port_->Close();
  EXPECT_EQ(second->Open(slave_), 0u);
}

class SessionOnPtyTest : public TerminalPortPosixTest {
 protected:
  void SetUp() override {
    TerminalPortPosixTest::SetUp();
    session_ = std::make_unique<terminal::TerminalSession>(std::move(port_));
  }
  void TearDown() override {
    session_.reset();
    TerminalPortPosixTest::TearDown();
  }
  std::unique_ptr<terminal::TerminalSession> session_;
};

TEST_F(SessionOnPtyTest, CapturesAnImageHoldingXonXoffBytesAndClosesAtOnce) {
  terminal::ScreenImage picture{};
  for (size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<uint8_t>((i * 37 + i / 7) % 251);
  std::promise<terminal::ScreenImage> shown;
  terminal::ReceiveSinks sinks;
  sinks.imageComplete = [&] { shown.set_value(session_->image()); };
  ASSERT_EQ(session_->Open(slave_, TerminalMode::ScreenCapture, 9600, sinks),
            0u);

  Send(Bytes{'n', 'o', 'i', 's', 'e', kXon, kXoff});
  Send(terminal::EncodeCaptureImage(picture));
  auto image = shown.get_future();
  ASSERT_TRUE(Ready(image));
  EXPECT_EQ(image.get(), picture);

  // The receive thread is waiting for more; closing ends it at once.
  const auto start = Clock::now();
  auto closed = std::async(std::launch::async, [&] { session_->Close(); });
  ASSERT_TRUE(Ready(closed));
  EXPECT_LT(Clock::now() - start, kQuick);
  EXPECT_FALSE(session_->receiving());
}

TEST_F(SessionOnPtyTest, TesterGoingAwayEndsTheReceiverByItself) {
  ASSERT_EQ(session_->Open(slave_, TerminalMode::SoftwareUpdate, 9600, {}), 0u);
  close(master_);
  master_ = -1;
  const auto end = Clock::now() + kPatience;
  while (session_->receiving() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(session_->receiving());
  EXPECT_EQ(session_->readError(), platform::kErrorIoDevice);
}

}  // namespace
