// The pieces of tester-sim's terminal modes that the end-to-end cases
// cannot pin down one by one: the download sink's flow control, progress
// and drain rate, the picture file reader and the test pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "sim/download_sink.h"
#include "sim/screen_bitmap_reader.h"
#include "sim/test_pattern.h"
#include "terminal/bitmap_file.h"

namespace {

using sim::DownloadSink;
using sim::SimClock;
using std::chrono::milliseconds;

// All sink tests measure their times from this one fixed point, so each expected time reads as an
// offset from it.
const SimClock::time_point t0 = SimClock::time_point() + std::chrono::hours(1);

// Byte i holds i modulo 256, because the uint8_t counter wraps: 400 bytes run 0 to 255 and then 0
// to 143. Order mistakes in the drained output then show up as mismatches.
std::vector<uint8_t> Counting(size_t count) {
  std::vector<uint8_t> bytes(count);
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});
  return bytes;
}

// Capacity 400, draining 1000 bytes a second. XOFF goes out when the 300th byte, three quarters of
// 400, arrives. XON goes out once the buffer falls to 100, one quarter. At 299 ms, 299 bytes have
// drained and 101 remain, so the sender is still held. At 300 ms, 300 have drained and exactly 100
// remain, so XON is sent.
TEST(DownloadSink, HoldsAtThreeQuartersAndLetsGoAtOneQuarter) {
  DownloadSink sink(400, 1000, milliseconds(500));
  const std::vector<uint8_t> bytes = Counting(400);
  EXPECT_EQ(sink.Take(bytes.data(), 299, t0), "");
  EXPECT_EQ(sink.Take(bytes.data(), 1, t0), std::string(1, sim::kXoff));
  EXPECT_TRUE(sink.held());
  // Still held: more bytes that were on their way bring no second XOFF.
  EXPECT_EQ(sink.Take(bytes.data(), 100, t0), "");
  // The 100 extra bytes fill the buffer exactly: 400 held, no room left.
  EXPECT_EQ(sink.room(), 0u);
  std::vector<uint8_t> flashed;
  EXPECT_EQ(sink.Drain(t0 + milliseconds(299), flashed), "");
  EXPECT_EQ(sink.Drain(t0 + milliseconds(300), flashed),
            std::string(1, sim::kXon));
  EXPECT_FALSE(sink.held());
  EXPECT_EQ(sink.holds(), 1u);
  EXPECT_EQ(flashed.size(), 300u);
}

// The 1000 bytes are far below three quarters of 4096, so no XOFF interferes with the timing.
TEST(DownloadSink, FlashesInOrderAtItsRate) {
  DownloadSink sink(4096, 2000, milliseconds(500));
  const std::vector<uint8_t> bytes = Counting(1000);
  sink.Take(bytes.data(), bytes.size(), t0);
  std::vector<uint8_t> flashed;
  // 2000 bytes per second: a byte every half millisecond, the part-byte
  // left over by one drain counted in the next.
  for (int ms = 1; ms <= 250; ms += 3)
    sink.Drain(t0 + milliseconds(ms), flashed);
  // The last drain in the loop is at 1 + 3 × 83 = 250 ms. At 2000 bytes a second that is exactly
  // 500 bytes.
  EXPECT_EQ(flashed.size(), 500u);
  // By 600 ms the remaining 500 bytes, which need 250 ms, are all out. The comparison also checks
  // that they kept their order.
  sink.Drain(t0 + milliseconds(600), flashed);
  EXPECT_EQ(flashed, bytes);
}

// At a million bytes a second the 2500 bytes drain within a few milliseconds. The done line still
// waits 500 ms after the last byte was taken.
TEST(DownloadSink, ALineForEveryKibibyteAndOneAtTheEnd) {
  DownloadSink sink(8192, 1000000, milliseconds(500));
  const std::vector<uint8_t> bytes = Counting(2500);
  EXPECT_EQ(sink.Take(bytes.data(), 1000, t0), "");
  // The second call takes the running total from 1000 to 2500, passing both 1024 and 2048. It
  // therefore reports two lines at once.
  EXPECT_EQ(sink.Take(bytes.data(), 1500, t0),
            "received 1024 bytes\r\nreceived 2048 bytes\r\n");
  std::vector<uint8_t> flashed;
  EXPECT_EQ(sink.Drain(t0 + milliseconds(499), flashed), "");
  EXPECT_EQ(sink.NextWork(), t0 + milliseconds(500));
  EXPECT_EQ(sink.Drain(t0 + milliseconds(500), flashed),
            "download done: 2500 bytes, sender held 0 times\r\n");
  // Once the done line is out, the sink has no pending work and reports the clock's maximum.
  EXPECT_EQ(sink.NextWork(), SimClock::time_point::max());
  // The next download counts from nothing again.
  EXPECT_EQ(sink.Take(bytes.data(), 1024, t0 + milliseconds(900)),
            "received 1024 bytes\r\n");
}

// At 10 bytes a second, 50 bytes need 5000 ms. At 4000 ms, 10 bytes are still buffered, so the 100
// ms wait is over but no done line is given.
TEST(DownloadSink, NoLastLineWhileTheBufferHoldsBytes) {
  DownloadSink sink(4096, 10, milliseconds(100));
  const std::vector<uint8_t> bytes = Counting(50);
  sink.Take(bytes.data(), bytes.size(), t0);
  std::vector<uint8_t> flashed;
  EXPECT_EQ(sink.Drain(t0 + milliseconds(4000), flashed), "");
  EXPECT_EQ(sink.Drain(t0 + milliseconds(5000), flashed),
            "download done: 50 bytes, sender held 0 times\r\n");
}

// Each test writes its candidate file to one temporary path, and TearDown deletes it again.
class ScreenBitmapFile : public testing::Test {
 protected:
  void TearDown() override { std::remove(path_.c_str()); }
  void Write(const std::vector<uint8_t>& bytes) {
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::string path_ = testing::TempDir() + "sim_screen_bitmap.bmp";
};

// A picture saved by the terminal's writer must read back bit for bit through the sim's reader.
TEST_F(ScreenBitmapFile, ReadsWhatTheTerminalWrites) {
  const terminal::ScreenImage pattern = sim::TestPattern();
  ASSERT_TRUE(terminal::WriteBitmapFile(pattern, path_));
  terminal::ScreenImage image{};
  std::string error;
  ASSERT_TRUE(sim::ReadScreenBitmap(path_, image, error)) << error;
  EXPECT_EQ(image, pattern);
}

// Each case starts from a valid file of an all-zero image and breaks it in one way. Every case
// must be refused with the same message.
TEST_F(ScreenBitmapFile, RefusesOtherFiles) {
  const terminal::BitmapFile good = terminal::BuildBitmapFile({});
  const std::vector<uint8_t> whole(good.begin(), good.end());
  struct {
    const char* what;
    // 25 is the top byte of the height. Setting it to 0xFF makes the height negative, which means
    // the top row comes first.
    size_t at;  // a header byte changed, or past the header: none
    uint8_t value;
    long sizeChange;
  } cases[] = {
      {"one byte short", 100, 0, -1},
      {"one byte long", 100, 0, 1},
      {"not BM", 0, 'X', 0},
      {"8 bits per pixel", 28, 8, 0},
      {"compressed", 30, 1, 0},
      {"top row first", 25, 0xFF, 0},
      {"another colour table", 58, 0x80, 0},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = whole;
    // Offset 100 lies past the header, so the size cases change no byte and only shorten or
    // lengthen the file.
    if (c.at < terminal::kBitmapHeaderBytes) bytes[c.at] = c.value;
    // A negative change cast to size_t wraps around, and the sum wraps back. For example, 9662 +
    // size_t(-1) gives 9661.
    bytes.resize(bytes.size() + static_cast<size_t>(c.sizeChange));
    Write(bytes);
    terminal::ScreenImage image{};
    std::string error;
    EXPECT_FALSE(sim::ReadScreenBitmap(path_, image, error)) << c.what;
    EXPECT_NE(error.find("not a 320 x 240 one-bit bitmap"), std::string::npos)
        << c.what << ": " << error;
  }
}

// The pattern must differ from its upside-down, inverted and half-turned copies. That way a reader
// or writer that flips rows, swaps colours or reverses pixel order cannot pass by accident.
TEST(TestPattern, TellsTurnsMirrorsAndInversionApart) {
  using terminal::kRowBytes;
  using terminal::kScreenHeight;
  const terminal::ScreenImage pattern = sim::TestPattern();
  terminal::ScreenImage upsideDown{}, inverted = pattern;
  // Each row is copied to the mirrored row position: row 0 goes to row 239.
  for (size_t row = 0; row < kScreenHeight; ++row)
    std::copy_n(
        pattern.begin() + terminal::ImageIndex(row, 0), kRowBytes,
        upsideDown.begin() + terminal::ImageIndex(kScreenHeight - 1 - row, 0));
  terminal::InvertImage(inverted);
  terminal::ScreenImage rotated(pattern);  // turned half round
  // Reversing the byte order reverses both the rows and the byte columns within each row. The
  // pixels inside each byte still need reversing.
  std::reverse(rotated.begin(), rotated.end());
  for (uint8_t& byte : rotated) {
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (byte & (1u << bit)) reversed |= static_cast<uint8_t>(0x80u >> bit);
    byte = reversed;
  }
  EXPECT_NE(pattern, upsideDown);
  EXPECT_NE(pattern, inverted);
  EXPECT_NE(pattern, rotated);
  // Both fully black and fully white bytes must be present. Some bytes must also be neither, so
  // the pattern mixes pixels within bytes.
  const auto black = std::count(pattern.begin(), pattern.end(), 0x00);
  const auto white = std::count(pattern.begin(), pattern.end(), 0xFF);
  EXPECT_GT(black, 100);
  EXPECT_GT(white, 100);
  EXPECT_LT(black + white, static_cast<long>(pattern.size()));
}

}  // namespace
