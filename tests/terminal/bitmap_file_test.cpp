// The saved screen: header, row order, and a save that can't half-happen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "terminal/bitmap_file.h"

namespace {

namespace fs = std::filesystem;
using terminal::BitmapFile;
using terminal::BuildBitmapFile;
using terminal::ImageIndex;
using terminal::kBitmapFileBytes;
using terminal::kBitmapHeaderBytes;
using terminal::ScreenImage;
using terminal::WriteBitmapFile;

// Row r filled with r, so that each row shows where it went.
ScreenImage NumberedRows() {
  // With 240 rows of 40 bytes each, every row value from 0 to 239 fits in a byte.
  ScreenImage image;
  for (size_t row = 0; row < 240; ++row)
    for (size_t column = 0; column < 40; ++column)
      image[ImageIndex(row, column)] = static_cast<uint8_t>(row);
  return image;
}

// Everything after the header: 9600 pixel bytes.
std::vector<uint8_t> Rows(const BitmapFile& file) {
  return {file.begin() + kBitmapHeaderBytes, file.end()};
}

// Bytes are read from the highest offset down, each shifting the total left by 8. For example,
// bytes 0x42 0x4D give 0x4D42.
uint32_t LittleEndianAt(const BitmapFile& file, size_t offset, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | file[offset + i];
  return value;
}

// A width of 320 one-bit pixels is 40 bytes per row, already a multiple of 4, so rows carry no
// padding. The file size is 62 + 240 × 40 = 9662.
TEST(BitmapFile, HeaderDescribesA320By240TwoColourBitmap) {
  const struct {
    size_t offset;
    size_t size;
    uint32_t value;
  } fields[] = {
      {0, 2, 0x4D42},       // "BM"
      {2, 4, 9662},         // file size
      {6, 2, 0},            // reserved
      {8, 2, 0},            // reserved
      {10, 4, 62},          // offset of the rows
      {14, 4, 40},          // size of the information header
      {18, 4, 320},         // width
      {22, 4, 240},         // height, bottom row first
      {26, 2, 1},           // planes
      {28, 2, 1},           // bits per pixel
      {30, 4, 0},           // no compression
      {34, 4, 0},           // image size
      {38, 4, 0},           // horizontal resolution
      {42, 4, 0},           // vertical resolution
      {46, 4, 2},           // colours used
      {50, 4, 0},           // important colours
      {54, 4, 0x00000000},  // colour 0: black
      {58, 4, 0x00FFFFFF},  // colour 1: white (blue, green, red, 0)
  };
  const BitmapFile file = BuildBitmapFile(ScreenImage{});
  EXPECT_EQ(kBitmapFileBytes, 9662u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 2), "BM");
  size_t next = 0;
  for (const auto& f : fields) {
    // The offsets must follow each other, so the table covers every header byte exactly once.
    ASSERT_EQ(f.offset, next) << "the fields leave no gap";
    EXPECT_EQ(LittleEndianAt(file, f.offset, f.size), f.value)
        << "offset " << f.offset;
    next = f.offset + f.size;
  }
  EXPECT_EQ(next, kBitmapHeaderBytes);
}

// Stored row k is image row 239 − k, so the file's last 40 bytes are image row 0, which is all
// zero.
TEST(BitmapFile, RowsAreStoredBottomFirstSoTheTopRowIsLast) {
  const std::vector<uint8_t> rows = Rows(BuildBitmapFile(NumberedRows()));
  for (size_t k = 0; k < 240; ++k)
    for (size_t column = 0; column < 40; ++column)
      ASSERT_EQ(rows[k * 40 + column], 239 - k) << "row " << k;
  EXPECT_EQ(std::vector<uint8_t>(rows.end() - 40, rows.end()),
            std::vector<uint8_t>(40, 0))
      << "the top row";
}

// The all-zero image saves as 9600 zero bytes. After inversion, the first stored byte is the
// bottom row's 239 (0xEF) flipped to 0x10. The last stored byte is the top row's 0 flipped to
// 0xFF.
TEST(BitmapFile, PixelsGoOutAsHeldBlackBeforeAnyImageInvertedWhenFlipped) {
  EXPECT_EQ(Rows(BuildBitmapFile(ScreenImage{})),
            std::vector<uint8_t>(9600, 0x00));

  ScreenImage image = NumberedRows();
  terminal::InvertImage(image);
  const std::vector<uint8_t> rows = Rows(BuildBitmapFile(image));
  EXPECT_EQ(rows[0], static_cast<uint8_t>(~239));
  EXPECT_EQ(rows[9599], 0xFF);

  // A second inversion must undo the first exactly.
  terminal::InvertImage(image);
  EXPECT_EQ(image, NumberedRows()) << "inverted and back gives the bits again";
}

class BitmapSave : public testing::Test {
 protected:
  // Each test gets its own directory, named after the test. It is cleared first so that leftovers
  // from an earlier run do not appear in Entries.
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          (std::string("terminal_bitmap_") + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::vector<uint8_t> Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Lists what the directory holds; the tests use it to find stray temporary files.
  std::vector<fs::path> Entries() const {
    return {fs::directory_iterator(dir), fs::directory_iterator()};
  }

  fs::path dir;
};

// The target already holds different bytes. After the save it must hold exactly the built file,
// and nothing else may remain in the directory.
TEST_F(BitmapSave, WritesTheWholeFileAndReplacesAnOldOne) {
  const fs::path target = dir / "screen.bmp";
  std::ofstream(target, std::ios::binary) << "an older picture";
  const ScreenImage image = NumberedRows();
  ASSERT_TRUE(WriteBitmapFile(image, target.string()));

  const BitmapFile expected = BuildBitmapFile(image);
  EXPECT_EQ(Contents(target),
            std::vector<uint8_t>(expected.begin(), expected.end()));
  EXPECT_EQ(Entries(), std::vector<fs::path>{target}) << "no file left over";
}

TEST_F(BitmapSave, AFailedSaveLeavesNothingBehind) {
  // The parent directory "no" does not exist, so the save fails and must leave the test directory
  // empty.
  EXPECT_FALSE(WriteBitmapFile(ScreenImage{}, (dir / "no" / "x.bmp").string()));
  EXPECT_TRUE(Entries().empty());

  // A directory can't be replaced by a file: the written copy goes again.
  const fs::path taken = dir / "taken.bmp";
  fs::create_directory(taken);
  EXPECT_FALSE(WriteBitmapFile(ScreenImage{}, taken.string()));
  EXPECT_EQ(Entries(), std::vector<fs::path>{taken});
  EXPECT_TRUE(fs::is_directory(taken));
}

// A file that already carries the target name plus ".tmp" must survive the save untouched, while
// the target gets all 9662 bytes.
TEST_F(BitmapSave, AFileThatHappensToHaveTheTemporaryNameIsKept) {
  const fs::path target = dir / "screen.bmp";
  const fs::path bystander = dir / "screen.bmp.tmp";
  std::ofstream(bystander, std::ios::binary) << "keep me";
  ASSERT_TRUE(WriteBitmapFile(ScreenImage{}, target.string()));
  EXPECT_EQ(fs::file_size(target), 9662u);
  const std::vector<uint8_t> kept = Contents(bystander);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
}

}  // namespace
