// The receiving end of the screen-image stream, fed byte by byte.
#include <gtest/gtest.h>

#include "terminal/capture_decoder.h"
#include "tests/terminal/capture_test_support.h"

namespace {

using terminal::CaptureReceiver;
using terminal::ImageIndex;
using terminal::ScreenImage;
using test::Bytes;
using test::Feed;
using test::operator+;
using test::kStart;
using test::Repeat;

class CaptureDecoderTest : public testing::Test {
 protected:
  uint8_t At(size_t row, size_t column) const {
    return image[ImageIndex(row, column)];
  }

  ScreenImage image{};
  CaptureReceiver receiver{image};
};

TEST_F(CaptureDecoderTest, BytesBeforeTheFirstStartAreIgnored) {
  // Data-like bytes, short 0xFF runs and a stuffing pattern, then a start.
  const Bytes noise = {0x00, 0x42, 0x03, 0xFF, 0xFF, 0x17, 0xFF,
                       0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0x99};
  EXPECT_TRUE(Feed(receiver, noise).empty());
  EXPECT_FALSE(receiver.capturing());
  EXPECT_EQ(image, ScreenImage{});

  Feed(receiver, kStart + Bytes{0x00, 0x5A});
  EXPECT_TRUE(receiver.capturing());
  EXPECT_EQ(At(0, 0), 0x5A);
  EXPECT_EQ(At(1, 0), 0x00);
}

TEST_F(CaptureDecoderTest, TheSeventh0xFFIsTheFirstFlagByte) {
  // Flag 0xFF: all eight items are count-and-value pairs.
  Bytes stream = Repeat(0xFF, 7);
  for (int k = 0; k < 8; ++k) stream = stream + Bytes{0x01, 0x12};
  Feed(receiver, stream);
  for (size_t row = 0; row < 16; ++row) EXPECT_EQ(At(row, 0), 0x12) << row;
  EXPECT_EQ(receiver.decoder().phase, 0) << "a flag byte is due";

  Feed(receiver, {0x00, 0x34});
  EXPECT_EQ(At(16, 0), 0x34);
}

TEST_F(CaptureDecoderTest, TheByteAfterFive0xFFIsDropped) {
  for (const uint8_t stuffing : {0x00, 0x37, 0xFE}) {
    image.fill(0);
    CaptureReceiver fresh(image);  // no image left open by the last case
    Feed(fresh, kStart + Bytes{0x00} + Repeat(0xFF, 5) + Bytes{stuffing, 0x42});
    for (size_t row = 0; row < 5; ++row)
      EXPECT_EQ(At(row, 0), 0xFF) << "row " << row;
    EXPECT_EQ(At(5, 0), 0x42) << "stuffing " << int(stuffing);
    EXPECT_EQ(At(6, 0), 0x00) << "stuffing " << int(stuffing);
  }
}

TEST_F(CaptureDecoderTest, ASixth0xFFStartsAnew) {
  Feed(receiver, kStart + Bytes{0x00, 0x11, 0x22} + Repeat(0xFF, 6));
  EXPECT_TRUE(receiver.capturing());
  EXPECT_EQ(receiver.decoder().row, 0);
  EXPECT_EQ(receiver.decoder().column, 0);
  EXPECT_EQ(receiver.decoder().phase, 0);

  Feed(receiver, {0x00, 0x99});
  EXPECT_EQ(At(0, 0), 0x99);
  EXPECT_EQ(receiver.decoder().row, 1);
}

TEST_F(CaptureDecoderTest, RepeatCountsGiveOneTo256Copies) {
  // Count 0: one copy of 0x11. Count 255: 256 copies of 0x22, running from
  // row 1 of column 0 over the column's end to row 16 of column 1.
  Feed(receiver, kStart + Bytes{0x03, 0x00, 0x11, 0xFF, 0x22});
  EXPECT_EQ(At(0, 0), 0x11);
  for (size_t row = 1; row < 240; ++row) ASSERT_EQ(At(row, 0), 0x22) << row;
  for (size_t row = 0; row < 17; ++row) ASSERT_EQ(At(row, 1), 0x22) << row;
  EXPECT_EQ(At(17, 1), 0x00);
}

TEST_F(CaptureDecoderTest, FlagBitsDescribeTheItemsFromBit0Up) {
  // 0x81: items 0 and 7 are runs, items 1 to 6 single bytes.
  Feed(receiver, kStart + Bytes{0x81, 0x02, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                                0x16, 0x03, 0x17});
  const uint8_t expected[13] = {0x10, 0x10, 0x10, 0x11, 0x12, 0x13, 0x14,
                                0x15, 0x16, 0x17, 0x17, 0x17, 0x17};
  for (size_t row = 0; row < 13; ++row)
    EXPECT_EQ(At(row, 0), expected[row]) << "row " << row;
  EXPECT_EQ(At(13, 0), 0x00);
  EXPECT_EQ(receiver.decoder().phase, 0);
}

TEST_F(CaptureDecoderTest, ARunOf240FillsAColumnAndSinglesStartTheNext) {
  image.fill(0x55);
  Feed(receiver, kStart + Bytes{0x01, 0xEF, 0x00} + Repeat(0xAA, 7));
  for (size_t row = 0; row < 240; ++row) ASSERT_EQ(At(row, 0), 0x00) << row;
  for (size_t row = 0; row < 7; ++row) EXPECT_EQ(At(row, 1), 0xAA) << row;
  EXPECT_EQ(At(7, 1), 0x55);

  // The next byte is a flag byte again: 0x00 makes 0xBB a single pixel.
  Feed(receiver, {0x00, 0xBB});
  EXPECT_EQ(At(7, 1), 0xBB);
}

// 37 runs of 256 and one of 128 make the 9600 pixel bytes exactly; here the
// last run asks for 256 and the rest of it must go nowhere.
TEST_F(CaptureDecoderTest, ARunPastTheLastPixelIsCutAndTheRestIgnored) {
  Bytes stream = kStart;
  for (uint8_t run = 0; run < 38; ++run) {
    if (run % 8 == 0) stream.push_back(run < 32 ? 0xFF : 0x3F);
    stream = stream + Bytes{0xFF, static_cast<uint8_t>(run + 1)};
  }
  const size_t lastPixelByte = stream.size() - 1;
  const Bytes after = {0x00, 0x99, 0x98, 0x97, 0x96, 0x95, 0x94, 0x93, 0x92};

  EXPECT_EQ(Feed(receiver, stream + after), std::vector<size_t>{lastPixelByte});
  EXPECT_FALSE(receiver.capturing());
  EXPECT_EQ(receiver.decoder().column, 40);
  EXPECT_EQ(At(0, 0), 1) << "the cut run must not wrap to the top";
  EXPECT_EQ(At(111, 39), 37);
  EXPECT_EQ(At(112, 39), 38);
  EXPECT_EQ(At(239, 39), 38);
}

TEST_F(CaptureDecoderTest, AModeChangeForgetsTheImageAndAStartInProgress) {
  Feed(receiver, kStart + Bytes{0x00, 0x11});
  receiver.ForgetImage();
  Feed(receiver, {0x22, 0x33});
  EXPECT_EQ(At(1, 0), 0x00) << "no longer capturing";

  Feed(receiver, Repeat(0xFF, 3));
  receiver.ForgetImage();
  Feed(receiver, Repeat(0xFF, 3));
  EXPECT_FALSE(receiver.capturing()) << "three and three are no start";
  Feed(receiver, Repeat(0xFF, 3));
  EXPECT_TRUE(receiver.capturing());
}

}  // namespace
