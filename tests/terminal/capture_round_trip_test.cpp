// The tester's encoder against the terminal's decoder, and the two ways a
// new start can meet an image that is still open.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terminal/capture_decoder.h"
#include "terminal/capture_encoder.h"
#include "tests/terminal/capture_test_support.h"

namespace {

using terminal::CaptureReceiver;
using terminal::EncodeCaptureImage;
using terminal::kImageBytes;
using terminal::ScreenImage;
using test::Bytes;
using test::Feed;
using test::operator+;
using test::kStart;
using test::Repeat;
using test::StreamPixel;

struct Picture {
  std::string name;
  ScreenImage image;
};

ScreenImage Uniform(uint8_t value) {
  ScreenImage image;
  image.fill(value);
  return image;
}

ScreenImage Noise(std::mt19937& rng) {
  ScreenImage image;
  for (uint8_t& b : image) b = static_cast<uint8_t>(rng());
  return image;
}

// Runs of 1 to 600 pixel bytes, mostly black or white, as on a real screen;
// 0xFF runs of every length test the stuffing.
ScreenImage Blocks(std::mt19937& rng) {
  ScreenImage image;
  for (size_t i = 0; i < kImageBytes;) {
    const uint32_t pick = rng() % 4;
    const uint8_t value = pick == 0   ? 0x00
                          : pick == 1 ? 0xFF
                                      : static_cast<uint8_t>(rng());
    for (size_t n = 1 + rng() % 600; n > 0 && i < kImageBytes; --n, ++i)
      StreamPixel(image, i) = value;
  }
  return image;
}

std::vector<Picture> Pictures() {
  std::mt19937 rng(20240611);
  std::vector<Picture> pictures = {{"black", Uniform(0x00)},
                                   {"white", Uniform(0xFF)}};
  ScreenImage stripes;
  for (size_t i = 0; i < kImageBytes; ++i)
    StreamPixel(stripes, i) = (i / 7) % 2 ? 0xFF : 0xFE;
  pictures.push_back({"stripes", stripes});
  for (int n = 0; n < 4; ++n) {
    pictures.push_back({"noise " + std::to_string(n), Noise(rng)});
    pictures.push_back({"blocks " + std::to_string(n), Blocks(rng)});
  }
  return pictures;
}

size_t LongestFFRun(const Bytes& bytes, size_t from) {
  size_t longest = 0;
  for (size_t i = from, run = 0; i < bytes.size(); ++i) {
    run = bytes[i] == 0xFF ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(CaptureRoundTrip, EveryPictureComesBackExactlyOnce) {
  for (const Picture& p : Pictures()) {
    const Bytes stream = EncodeCaptureImage(p.image);
    ASSERT_EQ(Bytes(stream.begin(), stream.begin() + 6), kStart) << p.name;
    EXPECT_LE(LongestFFRun(stream, 6), 5u) << p.name;

    ScreenImage image{};
    CaptureReceiver receiver(image);
    EXPECT_EQ(Feed(receiver, stream).size(), 1u) << p.name;
    EXPECT_EQ(image, p.image) << p.name;
  }
}

// Back to back, with no gap: an image ending in 0xFF must not lend them to
// the next start.
TEST(CaptureRoundTrip, PicturesSentBackToBackAllComeThrough) {
  const std::vector<Picture> pictures = Pictures();
  ScreenImage image{};
  CaptureReceiver receiver(image);
  size_t shown = 0;
  for (const Picture& p : pictures)
    for (uint8_t b : EncodeCaptureImage(p.image))
      if (receiver.DecodeCaptureByte(b)) {
        ASSERT_LT(shown, pictures.size());
        EXPECT_EQ(image, pictures[shown].image) << pictures[shown].name;
        ++shown;
      }
  EXPECT_EQ(shown, pictures.size());
}

TEST(CaptureRoundTrip, EqualBytesTravelAsRuns) {
  for (const uint8_t value : {0x00, 0x5A, 0xFF})
    EXPECT_LT(EncodeCaptureImage(Uniform(value)).size(), 128u) << int(value);
}

// The receiver's count of 0xFF runs on past the end of an image. Without
// the closing byte, the last 0xFF of one image and the first of the next
// start make a start too early, and the rest of that start becomes data.
TEST(CaptureRoundTrip, AnImageEndingIn0xFFIsClosedByAnotherByte) {
  ScreenImage first{};
  StreamPixel(first, kImageBytes - 1) = 0xFF;
  const ScreenImage second = Uniform(0x3C);
  const Bytes closed = EncodeCaptureImage(first);
  ASSERT_EQ(closed[closed.size() - 2], 0xFF);
  ASSERT_NE(closed.back(), 0xFF);

  ScreenImage image{};
  CaptureReceiver receiver(image);
  const Bytes unclosed(closed.begin(), closed.end() - 1);
  Feed(receiver, unclosed + EncodeCaptureImage(second));
  EXPECT_NE(image, second) << "the early start shifts the second image";

  Feed(receiver, closed + EncodeCaptureImage(second));
  EXPECT_EQ(image, second);
}

TEST(CaptureRoundTrip, AStartInsideAnImageBeginsAfreshWithoutShowingIt) {
  std::mt19937 rng(7);
  ScreenImage cut = Noise(rng);
  for (uint8_t& b : cut) b &= 0x7F;  // no 0xFF to run into the new start
  const Bytes partial = EncodeCaptureImage(cut);
  const ScreenImage whole = Noise(rng);

  ScreenImage image{};
  CaptureReceiver receiver(image);
  const Bytes stream = Bytes(partial.begin(), partial.begin() + 5000) +
                       EncodeCaptureImage(whole);
  EXPECT_EQ(Feed(receiver, stream).size(), 1u);
  EXPECT_EQ(image, whole);
}

// Until the sixth 0xFF arrives, a new start looks exactly like data of the
// old image. An image a few pixel bytes short of complete is therefore
// completed by the first 0xFF of the next start and reported, damaged; the
// next image still decodes whole.
TEST(CaptureRoundTrip, AnImageOnePixelShortIsCompletedByTheNextStart) {
  // 37 runs of 256 and one of 127: 9599 pixel bytes, none 0xFF.
  Bytes shortImage = kStart;
  for (uint8_t run = 0; run < 38; ++run) {
    if (run % 8 == 0) shortImage.push_back(run < 32 ? 0xFF : 0x3F);
    shortImage =
        shortImage + Bytes{static_cast<uint8_t>(run < 37 ? 0xFF : 0x7E),
                           static_cast<uint8_t>(run + 1)};
  }
  const ScreenImage next = Uniform(0x66);

  ScreenImage image{};
  CaptureReceiver receiver(image);
  EXPECT_TRUE(Feed(receiver, shortImage).empty());
  EXPECT_TRUE(receiver.DecodeCaptureByte(0xFF));
  EXPECT_EQ(StreamPixel(image, kImageBytes - 1), 0xFF);

  const Bytes rest = EncodeCaptureImage(next);
  EXPECT_EQ(Feed(receiver, Bytes(rest.begin() + 1, rest.end())).size(), 1u);
  EXPECT_EQ(image, next);
}

}  // namespace
