/*
 * Loads a screen picture from a bitmap file: ReadStart takes the file's first bytes, and
 * ReadScreenBitmap rejects them unless their count and header match a bitmap the terminal would
 * build. It then copies the pixel rows into the image bottom row first, as bitmap files store
 * them.
 */
#include "sim/screen_bitmap_reader.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "terminal/bitmap_file.h"

namespace sim {
namespace {

using terminal::kBitmapFileBytes;
using terminal::kBitmapHeaderBytes;

// Up to one byte more than a screen bitmap, so that a longer file shows.
bool ReadStart(const std::string& path, std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  bytes.resize(kBitmapFileBytes + 1);
  // The vector shrinks to what fread got, so a shorter file fails the size test below.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return !failed;
}

}  // namespace

bool ReadScreenBitmap(const std::string& path, terminal::ScreenImage& image,
                      std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadStart(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  // Every screen bitmap has the same header, whatever its pixels.
  const terminal::BitmapFile blank = terminal::BuildBitmapFile({});
  if (bytes.size() != kBitmapFileBytes ||
      !std::equal(blank.begin(), blank.begin() + kBitmapHeaderBytes,
                  bytes.begin())) {
    error = path +
            " is not a 320 x 240 one-bit bitmap of 9662 bytes with a "
            "62-byte header and a black-and-white colour table";
    return false;
  }
  const uint8_t* row = bytes.data() + kBitmapHeaderBytes;
  // y runs from the last row down to 0 while row steps forward through the file; y-- > 0 ends
  // after row 0 without wrapping the unsigned counter.
  for (size_t y = terminal::kScreenHeight; y-- > 0; row += terminal::kRowBytes)
    std::copy(row, row + terminal::kRowBytes,
              image.begin() + terminal::ImageIndex(y, 0));
  return true;
}

}  // namespace sim
