// The receive loop over a port in memory: every byte goes where the mode of
// that moment sends it, an image may span reads, and a failed read ends the
// loop by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "terminal/capture_encoder.h"
#include "terminal/receiver.h"
#include "tests/terminal/capture_test_support.h"
#include "tests/lib/scripted_port.h"

namespace {

using terminal::ReceiveFlags;
using terminal::Receiver;
using terminal::ReceiveSinks;
using terminal::ScreenImage;
using terminal::TerminalMode;
using test::Bytes;
using test::ScriptedPort;
using test::operator+;
using Clock = std::chrono::steady_clock;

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

  ScriptedPort port;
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

}  // namespace
