// The receive loop over a port in memory: every byte goes where the mode of
// that moment sends it, an image may span reads, a failed read ends the
// loop by itself, and closing the session ends a pending read or a held
// write at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "terminal/capture_encoder.h"
#include "terminal/receiver.h"
#include "terminal/terminal_session.h"
#include "tests/unit/terminal/capture_test_support.h"
#include "tests/unit/terminal/fake_terminal_port.h"

namespace {

using terminal::ReceiveFlags;
using terminal::Receiver;
using terminal::ReceiveSinks;
using terminal::ScreenImage;
using terminal::TerminalMode;
using test::Bytes;
using test::FakeTerminalPort;
using test::operator+;
using Clock = std::chrono::steady_clock;

constexpr auto kQuick = std::chrono::milliseconds(1000);

// Byte column c holds c on every row: a stream short enough for one read.
ScreenImage Columns() {
  ScreenImage image{};
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>(i % terminal::kRowBytes);
  return image;
}

// No two neighbours alike: no runs, a stream of several reads.
ScreenImage Noise() {
  ScreenImage image{};
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>((i * 37 + i / 7) % 251);
  return image;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Waits (bounded) until flag is clear.
bool Cleared(const std::atomic<bool>& flag) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (flag.load() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return !flag.load();
}

class ReceiverTest : public testing::Test {
 protected:
  Receiver MakeReceiver() {
    ReceiveSinks sinks;
    sinks.character = [this](uint8_t b) {
      received.push_back(static_cast<char>(b));
      if (onCharacter) onCharacter(b);
    };
    sinks.imageComplete = [this] {
      shown.push_back(image);
      if (onImage) onImage();
    };
    return Receiver(port, mode, capture, sinks, flags);
  }

  FakeTerminalPort port;
  std::atomic<TerminalMode> mode{TerminalMode::SoftwareUpdate};
  ScreenImage image{};
  terminal::CaptureReceiver capture{image};
  ReceiveFlags flags;
  std::string received;
  std::vector<ScreenImage> shown;
  std::function<void(uint8_t)> onCharacter;
  std::function<void()> onImage;
};

TEST_F(ReceiverTest, ModeIsReadAfreshForEveryByteOfARead) {
  // "B" switches to Screen Capture Mode and the image's completion back,
  // all inside one read: a mode read once per read would send the image
  // to the character sink and "CD" to the decoder.
  const ScreenImage picture = Columns();
  const Bytes bytes =
      Text("AB") + terminal::EncodeCaptureImage(picture) + Text("CD");
  ASSERT_LE(bytes.size(), terminal::kReadChunk);
  onCharacter = [this](uint8_t b) {
    if (b == 'B') mode = TerminalMode::ScreenCapture;
  };
  onImage = [this] { mode = TerminalMode::SoftwareUpdate; };
  port.Deliver(bytes);

  Receiver receiver = MakeReceiver();
  receiver.ReadAndDispatch();

  EXPECT_EQ(received, "ABCD");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], picture);
}

TEST_F(ReceiverTest, ImageSpansReadsOfUpTo256Bytes) {
  const ScreenImage picture = Noise();
  const Bytes stream = terminal::EncodeCaptureImage(picture);
  const size_t reads =
      (stream.size() + terminal::kReadChunk - 1) / terminal::kReadChunk;
  ASSERT_GT(reads, 2u);
  mode = TerminalMode::ScreenCapture;
  port.Deliver(stream);

  Receiver receiver = MakeReceiver();
  for (size_t i = 1; i < reads; ++i) {
    receiver.ReadAndDispatch();
    EXPECT_TRUE(shown.empty()) << "complete after read " << i;
  }
  receiver.ReadAndDispatch();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], picture);
  EXPECT_TRUE(received.empty());
}

TEST_F(ReceiverTest, FailedReadEndsTheThreadAndClearsItsRunFlag) {
  port.Deliver(Text("ok"));
  port.FailRead(platform::kErrorIoDevice);
  flags.run = true;
  flags.alive = true;
  Receiver receiver = MakeReceiver();
  std::thread thread([&] { receiver.RxThreadProc(); });

  const bool ended = Cleared(flags.alive);
  if (!ended) port.Interrupt();
  thread.join();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(flags.run);
  EXPECT_EQ(receiver.readError(), platform::kErrorIoDevice);
  EXPECT_EQ(received, "ok");
}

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
    auto fake = std::make_unique<FakeTerminalPort>();
    port = fake.get();
    session = std::make_unique<terminal::TerminalSession>(std::move(fake));
  }

  void Open(TerminalMode mode = TerminalMode::SoftwareUpdate) {
    terminal::ReceiveSinks sinks;
    sinks.character = [this](uint8_t b) { received.push_back(char(b)); };
    ASSERT_EQ(session->Open("COM7", mode, 9600, sinks), 0u);
    ASSERT_TRUE(session->receiving());
  }

  // How long Close took.
  Clock::duration TimedClose() {
    const auto start = Clock::now();
    session->Close();
    return Clock::now() - start;
  }

  FakeTerminalPort* port;
  std::unique_ptr<terminal::TerminalSession> session;
  std::string received;
};

TEST_F(SessionTest, ReceivesUntilClosedAndCloseEndsAPendingReadAtOnce) {
  Open();
  port->Deliver(Text("hello\r\n"));
  ASSERT_TRUE(port->WaitForPendingRead());
  // The read is pending again, so the bytes before it are through.
  EXPECT_EQ(received, "hello\r\n");

  EXPECT_LT(TimedClose(), kQuick);
  EXPECT_FALSE(session->receiving());
  EXPECT_EQ(port->calls().back(), "Close");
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
  EXPECT_EQ(port->written(), file);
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
  EXPECT_TRUE(port->written().empty());
}

TEST_F(SessionTest, PortThatCannotBeOpenedStartsNoThread) {
  port->Fail(FakeTerminalPort::Step::kOpen, platform::kErrorFileNotFound);
  EXPECT_EQ(session->Open("COM9", TerminalMode::SoftwareUpdate, 9600, {}),
            platform::kErrorFileNotFound);
  EXPECT_FALSE(session->receiving());
  EXPECT_FALSE(
      session->StartDownload(std::make_unique<VectorSource>(Bytes(10, 1))));
  EXPECT_EQ(port->calls(), std::vector<std::string>{"Open COM9"});
}

}  // namespace
