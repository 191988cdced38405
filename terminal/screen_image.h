// The tester's screen as the terminal holds it: 240 rows of 40 bytes, row 0
// at the top, each byte eight pixels with the most significant bit leftmost,
// 1 white and 0 black. This is the layout of a 320 x 240 one-bit device
// bitmap, so the rows go into the bitmap as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace terminal {

inline constexpr size_t kScreenWidth = 320;
inline constexpr size_t kScreenHeight = 240;
inline constexpr size_t kRowBytes = kScreenWidth / 8;
inline constexpr size_t kImageBytes = kRowBytes * kScreenHeight;

using ScreenImage = std::array<uint8_t, kImageBytes>;

// Index of the byte at (row, byte column).
constexpr size_t ImageIndex(size_t row, size_t column) {
  return row * kRowBytes + column;
}

// Flips every pixel: what "Inverted" shows, and what a second flip undoes.
void InvertImage(ScreenImage& image);

}  // namespace terminal
