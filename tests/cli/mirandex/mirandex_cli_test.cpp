// mirandex-cli's pieces that need no port: the command line and its exit
// codes, decode from a recorded stream to the exact bitmap, the names of
// the captured files, the progress line, and the image hand-over.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/bitmap_file.h"
#include "terminal/capture_encoder.h"
#include "terminal/cli/cli_commands.h"
#include "terminal/cli/commands.h"
#include "terminal/cli/image_queue.h"
#include "terminal/cli/numbered_path.h"
#include "terminal/cli/progress_line.h"
#include "tests/terminal/capture_test_support.h"

namespace {

namespace fs = std::filesystem;
using mirandex::Progress;
using terminal::ScreenImage;
using test::Bytes;
using test::operator+;

// The program name is put in front as argv[0], as a real command line has it. The argv pointers
// point into the by-value words vector, so they stay valid for the whole call.
int RunWith(std::vector<std::string> words) {
  words.insert(words.begin(), "mirandex-cli");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return mirandex::RunCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Exit code 2 means the command line itself is wrong and 0 means help was asked for. Exit code 1
// is kept for a well-formed command whose work then fails, as the last case shows.
TEST(MirandexCommandLine, BadUsageExitsWith2AndHelpWith0) {
  const struct {
    std::vector<std::string> words;
    int exit;
  } cases[] = {
      {{}, 2},
      {{"dance"}, 2},
      {{"capture", "-o", "x.bmp"}, 2},     // no --port
      {{"capture", "--port", "COM1"}, 2},  // no -o
      {{"capture", "--port", "P", "-o", "x", "--count", "0"}, 2},
      {{"capture", "--port", "P", "-o", "x", "--timeout", "-1"}, 2},
      {{"download", "--port", "P", "--baud", "1200", "f"}, 2},
      {{"download", "--port", "P"}, 2},  // no FILE
      {{"monitor", "--port", "P", "extra"}, 2},
      {{"decode", "-o", "x.bmp"}, 2},  // no STREAM
      {{"--help"}, 0},
      {{"capture", "--help"}, 0},
      {{"download", "--help"}, 0},
      // A good command line whose work fails is not bad usage.
      {{"decode", "no-such-stream.bin", "-o", "x.bmp"}, 1},
  };
  // The words are joined only to name the failing case in the message, and the joining leaves a
  // trailing space.
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    EXPECT_EQ(RunWith(c.words), c.exit) << line;
  }
}

// Each test gets its own temporary directory, named from gtest's random seed and the test's name,
// so two tests never share files. TearDown deletes the directory with everything in it.
class DecodeCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("mirandex-decode-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary ofstream is destroyed at the end of the statement, which closes and flushes the
  // file before the path is handed back for reading.
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // The whole file is read as bytes. A file that cannot be opened yields an empty Bytes, because
  // the iterator starts at end-of-stream.
  static Bytes Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  fs::path dir_;
};

// Rows 0 to 99 hold only the salt, and later rows mix row and column so that rows differ. For
// example, at row 100, column 1, salt 0x11: (300 + 11) ^ 17 = 294, which is truncated to uint8_t
// 38.
ScreenImage Pattern(uint8_t salt) {
  ScreenImage image{};
  for (size_t row = 0; row < terminal::kScreenHeight; ++row)
    for (size_t col = 0; col < terminal::kRowBytes; ++col)
      image[terminal::ImageIndex(row, col)] =
          static_cast<uint8_t>(row < 100 ? salt : (row * 3 + col * 11) ^ salt);
  return image;
}

Bytes AsBytes(const terminal::BitmapFile& file) {
  return Bytes(file.begin(), file.end());
}

// The stream starts with four bytes that are not an image, followed by two encoded images. Decode
// must skip the junk, take the first image only, and write the inverted one's bitmap when asked.
// The expected bytes come from BuildBitmapFile, so the comparison is byte for byte.
TEST_F(DecodeCommandTest, FirstCompleteImageBecomesTheExactBitmap) {
  const ScreenImage first = Pattern(0x11);
  ScreenImage inverted = first;
  terminal::InvertImage(inverted);
  const Bytes stream = Bytes{0x13, 0xFF, 0xFF, 'x'} +
                       terminal::EncodeCaptureImage(first) +
                       terminal::EncodeCaptureImage(Pattern(0x42));
  const std::string in = Write("stream.bin", stream);

  // Each case refers to one of the two local images by reference and copies neither.
  const struct {
    bool inverted;
    const ScreenImage& image;
  } cases[] = {{false, first}, {true, inverted}};
  for (const auto& c : cases) {
    const std::string out = Path(c.inverted ? "inv.bmp" : "normal.bmp");
    ASSERT_EQ(mirandex::RunDecode({in, out, c.inverted}), 0);
    EXPECT_EQ(Contents(out), AsBytes(terminal::BuildBitmapFile(c.image)))
        << "inverted " << c.inverted;
  }
}

// The four cases are: an empty stream, zeros only, an image missing its last three bytes, and an
// image whose first six bytes are replaced by five 0xFF. Each must exit 1 and leave no output file
// behind.
TEST_F(DecodeCommandTest, StreamWithoutACompleteImageFailsAndWritesNothing) {
  const Bytes whole = terminal::EncodeCaptureImage(Pattern(0x5A));
  const Bytes cases[] = {
      {},
      Bytes(200, 0x00),
      Bytes(whole.begin(), whole.end() - 3),  // the last pixels missing
      test::Repeat(0xFF, 5) + Bytes(whole.begin() + 6, whole.end()),
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string in = Write("s" + std::to_string(i), cases[i]);
    const std::string out = Path("out" + std::to_string(i) + ".bmp");
    EXPECT_EQ(mirandex::RunDecode({in, out, false}), 1) << i;
    EXPECT_FALSE(fs::exists(out)) << i;
  }
}

// Number 1 leaves the path as it is. Only a dot in the last path component counts, with either
// slash as a separator, and only the last dot counts. A name that is nothing but ".bmp" gets the
// number after it.
TEST(NumberedPath, PutsTheNumberBeforeTheExtensionOfTheFileName) {
  const struct {
    const char* path;
    int n;
    const char* expected;
  } cases[] = {
      {"shot.bmp", 1, "shot.bmp"},
      {"shot.bmp", 2, "shot-2.bmp"},
      {"shot.bmp", 12, "shot-12.bmp"},
      {"shot", 3, "shot-3"},
      {"a.b/shot", 2, "a.b/shot-2"},
      {"C:\\x.y\\shot.bmp", 2, "C:\\x.y\\shot-2.bmp"},
      {"dir/.bmp", 2, "dir/.bmp-2"},
      {"shot.tar.bmp", 2, "shot.tar-2.bmp"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mirandex::NumberedPath(c.path, c.n), c.expected) << c.path;
}

// Rate and time left appear only once some time has passed. For example, 12288 bytes in 3 s is
// 4096 B/s, shown as 4.1 kB/s, and the 27712 bytes left take 6.77 s, shown as 7 s. The percentage
// is floored, so 0.1% shows as 0%. A total of 0 drops the "of" part.
TEST(ProgressLine, ShowsSentRateAndTimeLeftOrTheHold) {
  const struct {
    Progress progress;
    const char* expected;
  } cases[] = {
      {{0, 1000, 0.0, false}, "sent 0 of 1000 bytes (0%)"},
      {{512, 1024, 1.0, false},
       "sent 512 of 1024 bytes (50%), 512 B/s, 1 s left"},
      {{12288, 40000, 3.0, false},
       "sent 12288 of 40000 bytes (30%), 4.1 kB/s, 7 s left"},
      {{12288, 40000, 3.0, true},
       "sent 12288 of 40000 bytes (30%), held by "
       "tester"},
      {{1000, 1000000, 100.0, false},
       "sent 1000 of 1000000 bytes (0%), 10 B/s, 1665 min 0 s left"},
      {{600, 600, 2.0, false}, "sent 600 of 600 bytes (100%), 300 B/s"},
      {{300, 0, 1.0, false}, "sent 300 bytes, 300 B/s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mirandex::FormatProgress(c.progress), c.expected);
  // The summary shows the elapsed time with one decimal, so 1.54 becomes 1.5 s.
  EXPECT_EQ(
      mirandex::FormatSummary({600, 600, 1.54, false}, "download complete"),
      "download complete: sent 600 of 600 bytes (100%) in 1.5 s");
}

TEST(ProgressLine, LineCountsAsHeldOnlyAfterItCouldHaveSentQueueAndChunk) {
  // 768 bytes of 10 bits, twice over: 1.6 s at 9600 baud; never below half
  // a second, as at 57600.
  EXPECT_DOUBLE_EQ(mirandex::HoldThresholdSeconds(9600), 1.6);
  // 768 bytes × 10 bits × 2 = 15360 bits, and 15360 / 19200 = 0.8 s.
  EXPECT_DOUBLE_EQ(mirandex::HoldThresholdSeconds(19200), 0.8);
  EXPECT_DOUBLE_EQ(mirandex::HoldThresholdSeconds(57600), 0.5);
}

// With nothing queued, Pop waits until the deadline and reports kTimedOut. It returns kGaveUp as
// soon as the predicate says so, instead of waiting the hour. Pushed images come out in the order
// they were pushed.
TEST(ImageQueue, HandsImagesOverInOrderAndStopsWaitingWhenTold) {
  using Clock = mirandex::ImageQueue::Clock;
  using Wait = mirandex::ImageQueue::Wait;
  mirandex::ImageQueue queue;
  ScreenImage image{};
  // A 20 ms deadline keeps the timed-out case short.
  const auto soon = [] { return Clock::now() + std::chrono::milliseconds(20); };

  EXPECT_EQ(queue.Pop(image, soon(), {}), Wait::kTimedOut);
  EXPECT_EQ(queue.Pop(image, Clock::now() + std::chrono::hours(1),
                      [] { return true; }),
            Wait::kGaveUp);

  queue.Push(Pattern(1));
  queue.Push(Pattern(2));
  ASSERT_EQ(queue.Pop(image, soon(), {}), Wait::kImage);
  EXPECT_EQ(image, Pattern(1));
  ASSERT_EQ(queue.Pop(image, soon(), [] { return true; }), Wait::kImage)
      << "an image that is there comes before giving up";
  EXPECT_EQ(image, Pattern(2));
}

}  // namespace
