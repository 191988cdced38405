// Helpers shared by the screen-capture tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/capture_decoder.h"
#include "terminal/screen_image.h"

namespace test {

using Bytes = std::vector<uint8_t>;

// Feeds the bytes in order; the positions of the bytes that completed an
// image.
inline std::vector<size_t> Feed(terminal::CaptureReceiver& receiver,
                                const Bytes& bytes) {
  std::vector<size_t> completions;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (receiver.DecodeCaptureByte(bytes[i])) completions.push_back(i);
  return completions;
}

inline Bytes Repeat(uint8_t value, size_t count) { return Bytes(count, value); }

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline const Bytes kStart = Repeat(0xFF, 6);

// The pixel byte that comes i-th in the stream: down each byte column.
inline uint8_t& StreamPixel(terminal::ScreenImage& image, size_t i) {
  return image[terminal::ImageIndex(i % terminal::kScreenHeight,
                                    i / terminal::kScreenHeight)];
}

}  // namespace test
