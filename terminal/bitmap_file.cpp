#include "terminal/bitmap_file.h"

#include <algorithm>
#include <cstdio>

#include "terminal/file_commit.h"

namespace terminal {

namespace {

class LittleEndian {
 public:
  explicit LittleEndian(uint8_t* at) : at_(at) {}
  LittleEndian& U16(uint16_t v) { return Bytes(v, 2); }
  LittleEndian& U32(uint32_t v) { return Bytes(v, 4); }

 private:
  LittleEndian& Bytes(uint32_t v, int count) {
    for (int i = 0; i < count; ++i) *at_++ = static_cast<uint8_t>(v >> (8 * i));
    return *this;
  }
  uint8_t* at_;
};

void PutHeader(uint8_t* header) {
  LittleEndian(header)
      .U16(0x4D42)  // "BM"
      .U32(kBitmapFileBytes)
      .U16(0)
      .U16(0)
      .U32(kBitmapHeaderBytes)  // where the rows begin
      .U32(40)                  // size of the information header
      .U32(kScreenWidth)
      .U32(kScreenHeight)  // positive: bottom row first
      .U16(1)              // planes
      .U16(1)              // bits per pixel
      .U32(0)              // no compression
      .U32(0)              // image size, may be 0 when uncompressed
      .U32(0)
      .U32(0)  // resolution unknown
      .U32(2)  // colours used
      .U32(0)
      .U32(0x00000000)   // colour 0: black
      .U32(0x00FFFFFF);  // colour 1: white (blue, green, red, 0)
}

bool Exists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// A name beside the target that no file has yet.
std::string TemporaryPathBeside(const std::string& path) {
  std::string candidate = path + ".tmp";
  for (int n = 1; Exists(candidate) && n < 1000; ++n)
    candidate = path + "." + std::to_string(n) + ".tmp";
  return candidate;
}

bool WriteWhole(const std::string& path, const BitmapFile& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
      CommitToDisk(f);
  return std::fclose(f) == 0 && written;
}

}  // namespace

BitmapFile BuildBitmapFile(const ScreenImage& image) {
  BitmapFile file{};
  PutHeader(file.data());
  uint8_t* out = file.data() + kBitmapHeaderBytes;
  for (size_t row = kScreenHeight; row-- > 0; out += kRowBytes) {
    const uint8_t* in = image.data() + ImageIndex(row, 0);
    std::copy(in, in + kRowBytes, out);
  }
  return file;
}

bool WriteBitmapFile(const ScreenImage& image, const std::string& path) {
  const std::string temporary = TemporaryPathBeside(path);
  if (WriteWhole(temporary, BuildBitmapFile(image)) &&
      RenameOver(temporary, path))
    return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace terminal
