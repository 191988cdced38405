// decode: the screen-image decoder over a recorded byte stream, as the
// receive thread would have fed it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "terminal/bitmap_file.h"
#include "terminal/capture_decoder.h"
#include "terminal/cli/cli_output.h"
#include "terminal/cli/commands.h"

namespace mirandex {

namespace {

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

// True when an image completed; it is then whole in image.
bool DecodeFirst(const std::vector<uint8_t>& bytes,
                 terminal::ScreenImage& image) {
  terminal::CaptureReceiver receiver(image);
  for (const uint8_t b : bytes)
    if (receiver.DecodeCaptureByte(b)) return true;
  return false;
}

}  // namespace

int RunDecode(const DecodeOptions& o) {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(o.stream, bytes)) {
    PrintMessage("cannot read " + o.stream + ": " + std::strerror(errno));
    return kExitFailure;
  }
  terminal::ScreenImage image{};
  if (!DecodeFirst(bytes, image)) {
    PrintMessage(o.stream + " holds no complete screen image");
    return kExitFailure;
  }
  if (o.inverted) terminal::InvertImage(image);
  if (!terminal::WriteBitmapFile(image, o.output)) {
    PrintMessage("cannot write the bitmap file " + o.output);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace mirandex
