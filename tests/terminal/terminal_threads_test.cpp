// The terminal's receive and download threads and Close under load, on a
// real pseudo-terminal: the test plays a tester that keeps talking while
// the port is opened and closed, the mode and rate are switched, downloads
// are started and aborted, and the tester holds our output with XOFF. Run
// under ThreadSanitizer (preset tsan) these show any data race between the
// user-interface side and the threads; in every build they show that no
// step hangs: each one that could is given a bounded time, and a line that
// is still stuck after it is broken so that the test fails, not hangs.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "terminal/capture_encoder.h"
#include "terminal/terminal_session.h"

namespace {

using terminal::DownloadEnd;
using terminal::TerminalMode;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(10);
constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;

// A file in memory.
class MemorySource : public terminal::DownloadSource {
 public:
  explicit MemorySource(size_t size) : size_(size) {}
  bool Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    *got = std::min(capacity, size_ - at_);
    std::fill_n(buffer, *got, static_cast<uint8_t>('0' + at_ % 10));
    at_ += *got;
    return true;
  }

 private:
  size_t size_;
  size_t at_ = 0;
};

// The tester's end of the line: a thread that streams pictures and text to
// the terminal and drains whatever the terminal sends, until stopped.
class TalkingTester {
 public:
  explicit TalkingTester(int master) : master_(master) {
    terminal::ScreenImage picture{};
    for (size_t i = 0; i < picture.size(); ++i)
      picture[i] = static_cast<uint8_t>(i * 7 + i / 40);
    stream_ = terminal::EncodeCaptureImage(picture);
    const std::string text = "tester says hello\r\n";
    stream_.insert(stream_.end(), text.begin(), text.end());
  }
  ~TalkingTester() { Stop(); }

  void Start(bool drain = true) {
    drain_ = drain;
    thread_ = std::thread([this] { Run(); });
  }
  void Stop() {
    run_.store(false);
    if (thread_.joinable()) thread_.join();
  }
  uint64_t drained() const { return drained_.load(); }

 private:
  void Run() {
    size_t at = 0;
    while (run_.load()) {
      struct pollfd entry = {master_, POLLOUT, 0};
      if (drain_) entry.events |= POLLIN;
      if (poll(&entry, 1, 5) <= 0) continue;
      if (entry.revents & POLLIN) {
        uint8_t buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) drained_ += static_cast<uint64_t>(n);
      }
      if (entry.revents & POLLOUT) {
        const size_t take = std::min<size_t>(64, stream_.size() - at);
        const ssize_t n = write(master_, stream_.data() + at, take);
        if (n > 0) at = (at + static_cast<size_t>(n)) % stream_.size();
      }
      // The terminal has closed its end for a moment (between a Close and
      // the next Open): wait for it to come back.
      if (entry.revents & (POLLHUP | POLLERR))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (entry.revents & POLLNVAL) return;
    }
  }

  int master_;
  Bytes stream_;
  bool drain_ = true;
  std::atomic<bool> run_{true};
  std::atomic<uint64_t> drained_{0};
  std::thread thread_;
};

class TerminalThreadsTest : public testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master_, 0) << std::strerror(errno);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    char name[128] = {};
    ASSERT_EQ(ptsname_r(master_, name, sizeof name), 0);
    slave_ = name;
    session_ = std::make_unique<terminal::TerminalSession>(
        terminal::CreateTerminalPort());
    sinks_.character = [this](uint8_t) { ++characters_; };
    sinks_.imageComplete = [this] {
      // The image is whole now; the receive thread is the one reading it.
      const terminal::ScreenImage& image = session_->image();
      imageSum_ += image[0] + image[image.size() - 1];
      ++images_;
    };
  }

  void TearDown() override {
    tester_.reset();
    session_.reset();
    if (master_ >= 0) close(master_);
  }

  // Runs step on a thread of its own and waits for it a bounded time; a
  // step still running then is unstuck by breaking the line, and fails.
  template <typename Step>
  bool Bounded(const char* what, Step step) {
    auto done = std::async(std::launch::async, step);
    if (done.wait_for(kPatience) == std::future_status::ready) return true;
    ADD_FAILURE() << what << " did not end within "
                  << std::chrono::seconds(kPatience).count() << " s";
    session_->Interrupt();
    close(master_);
    master_ = -1;
    done.wait();
    return false;
  }

  void Open(TerminalMode mode) {
    ASSERT_EQ(session_->Open(slave_, mode, 57600, sinks_), 0u);
  }

  void StartTester(bool drain = true) {
    tester_ = std::make_unique<TalkingTester>(master_);
    tester_->Start(drain);
  }

  // One byte from the tester, past the talking tester's stream, which may
  // fill the line for a moment (bounded).
  bool SendByte(uint8_t byte) {
    const auto end = Clock::now() + kPatience;
    while (Clock::now() < end) {
      if (write(master_, &byte, 1) == 1) return true;
      struct pollfd entry = {master_, POLLOUT, 0};
      poll(&entry, 1, 10);
    }
    return false;
  }

  // The tester stops our output with XOFF and reads nothing, so the line's
  // buffers fill: a download of 1 MiB is started and comes to wait for an
  // XON that never comes.
  void HoldADownload() {
    ASSERT_TRUE(SendByte(kXoff));
    sent_.store(0);
    ASSERT_TRUE(session_->StartDownload(
        std::make_unique<MemorySource>(1 << 20),
        [this](uint64_t bytes) { sent_.store(bytes); }));
    ASSERT_TRUE(Held()) << "the download was never held";
  }

  // True once the bytes sent have stopped growing for a while: the
  // download's write waits for the tester (bounded).
  bool Held() const {
    const auto end = Clock::now() + kPatience;
    uint64_t last = sent_.load();
    int still = 0;
    while (Clock::now() < end) {
      Pause(10);
      const uint64_t now = sent_.load();
      still = now == last ? still + 1 : 0;
      last = now;
      if (still == 10) return true;
    }
    return false;
  }

  // Lets the line run a moment.
  static void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  int master_ = -1;
  std::string slave_;
  std::unique_ptr<terminal::TerminalSession> session_;
  terminal::ReceiveSinks sinks_;
  std::atomic<uint64_t> characters_{0};
  std::atomic<uint64_t> images_{0};
  std::atomic<uint64_t> imageSum_{0};
  std::atomic<uint64_t> sent_{0};  // by the download in progress
  std::unique_ptr<TalkingTester> tester_;
};

TEST_F(TerminalThreadsTest, OpenAndCloseOverAndOverWhileTheTesterTalks) {
  StartTester();
  for (int round = 0; round < 40; ++round) {
    const TerminalMode mode = round % 2 ? TerminalMode::ScreenCapture
                                        : TerminalMode::SoftwareUpdate;
    Open(mode);
    Pause(round % 5);
    ASSERT_TRUE(Bounded("Close", [&] { session_->Close(); }));
    EXPECT_FALSE(session_->receiving());
  }
  // After all that the port still opens and receives.
  Open(TerminalMode::SoftwareUpdate);
  const uint64_t before = characters_.load();
  const auto end = Clock::now() + kPatience;
  while (characters_.load() == before && Clock::now() < end) Pause(5);
  EXPECT_GT(characters_.load(), before) << "the tester's text never arrived";
  ASSERT_TRUE(Bounded("Close", [&] { session_->Close(); }));
}

TEST_F(TerminalThreadsTest, ModeAndRateChangesWhileImagesAndTextFlow) {
  StartTester();
  Open(TerminalMode::ScreenCapture);
  const uint32_t rates[] = {9600, 19200, 28800, 57600};
  for (int round = 0; round < 200; ++round) {
    const TerminalMode mode = round % 2 ? TerminalMode::SoftwareUpdate
                                        : TerminalMode::ScreenCapture;
    EXPECT_EQ(session_->ChangeMode(mode, 57600), 0u);
    EXPECT_EQ(session_->ChangeBaud(rates[round % 4]), 0u);
    Pause(round % 3);
  }
  // Long enough in Screen Capture Mode for whole pictures to come through.
  EXPECT_EQ(session_->ChangeMode(TerminalMode::ScreenCapture, 57600), 0u);
  const auto end = Clock::now() + kPatience;
  while (images_.load() < 2 && Clock::now() < end) Pause(5);
  EXPECT_GE(images_.load(), 2u);
  EXPECT_TRUE(session_->receiving());
  ASSERT_TRUE(Bounded("Close", [&] { session_->Close(); }));
}

TEST_F(TerminalThreadsTest, DownloadsStartedAndAbortedWhileTheTesterTalks) {
  StartTester();
  Open(TerminalMode::SoftwareUpdate);
  for (int round = 0; round < 30; ++round) {
    ASSERT_TRUE(session_->StartDownload(std::make_unique<MemorySource>(64 * 1024)));
    Pause(round % 4);
    session_->RequestDownloadStop();
    DownloadEnd end = DownloadEnd::kWriteFailed;
    ASSERT_TRUE(Bounded("the aborted download",
                        [&] { end = session_->FinishDownload(); }));
    EXPECT_TRUE(end == DownloadEnd::kStopped || end == DownloadEnd::kEndOfFile);
    EXPECT_FALSE(session_->downloading());
  }
  // A last one runs to its end while the tester drains and talks.
  ASSERT_TRUE(session_->StartDownload(std::make_unique<MemorySource>(4096)));
  DownloadEnd end = DownloadEnd::kWriteFailed;
  ASSERT_TRUE(Bounded("the download", [&] { end = session_->FinishDownload(); }));
  EXPECT_EQ(end, DownloadEnd::kEndOfFile);
  EXPECT_TRUE(session_->receiving());
  ASSERT_TRUE(Bounded("Close", [&] { session_->Close(); }));
}

TEST_F(TerminalThreadsTest, CloseEndsADownloadHeldByXoffWhileTextArrives) {
  for (int round = 0; round < 5; ++round) {
    Open(TerminalMode::SoftwareUpdate);
    StartTester(/*drain=*/false);
    ASSERT_NO_FATAL_FAILURE(HoldADownload());
    Pause(round * 10);
    ASSERT_TRUE(session_->downloading()) << "the held download ended by itself";

    const auto start = Clock::now();
    ASSERT_TRUE(Bounded("Close during a held download",
                        [&] { session_->Close(); }));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(session_->downloading());
    EXPECT_FALSE(session_->receiving());
    EXPECT_EQ(session_->FinishDownload(), DownloadEnd::kWriteFailed);
    tester_.reset();
    // Let the next round's output run again, and forget what was queued.
    ASSERT_TRUE(SendByte(kXon));
    uint8_t buffer[4096];
    while (read(master_, buffer, sizeof buffer) > 0) {
    }
  }
}

TEST_F(TerminalThreadsTest, ModeChangeGivesUpAHeldDownloadAndReceivingGoesOn) {
  // A short grace, so that each held chunk is given up quickly.
  session_ = std::make_unique<terminal::TerminalSession>(
      terminal::CreateTerminalPort(), std::chrono::milliseconds(50));
  StartTester(/*drain=*/false);
  for (int round = 0; round < 5; ++round) {
    Open(TerminalMode::SoftwareUpdate);
    ASSERT_NO_FATAL_FAILURE(HoldADownload());

    uint32_t changed = 1;
    ASSERT_TRUE(Bounded("the mode change during a held download", [&] {
      changed = session_->ChangeMode(TerminalMode::ScreenCapture, 57600);
    }));
    EXPECT_EQ(changed, 0u);
    EXPECT_FALSE(session_->downloading());
    EXPECT_TRUE(session_->receiving()) << "the receiver went with the download";
    const uint64_t before = images_.load() + characters_.load();
    const auto end = Clock::now() + kPatience;
    while (images_.load() + characters_.load() == before && Clock::now() < end)
      Pause(5);
    ASSERT_TRUE(Bounded("Close", [&] { session_->Close(); }));
    // Output flows again for the next round; what was queued is dropped.
    ASSERT_TRUE(SendByte(kXon));
  }
  EXPECT_GT(images_.load(), 0u) << "no picture came through after a change";
}

}  // namespace
