#include "sim/test_pattern.h"

#include <cstddef>

namespace sim {
namespace {

using terminal::kScreenHeight;
using terminal::kScreenWidth;
using terminal::ScreenImage;

// Pixel (x, y) black (0) or white (1); the screen starts white.
void SetPixel(ScreenImage& image, size_t x, size_t y, bool white) {
  uint8_t& byte = image[terminal::ImageIndex(y, x / 8)];
  const uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
  byte = white ? static_cast<uint8_t>(byte | bit)
               : static_cast<uint8_t>(byte & ~bit);
}

void FillBlack(ScreenImage& image, size_t x0, size_t y0, size_t x1, size_t y1) {
  for (size_t y = y0; y < y1; ++y)
    for (size_t x = x0; x < x1; ++x) SetPixel(image, x, y, false);
}

void DrawFrame(ScreenImage& image) {
  FillBlack(image, 0, 0, kScreenWidth, 3);
  FillBlack(image, 0, kScreenHeight - 3, kScreenWidth, kScreenHeight);
  FillBlack(image, 0, 0, 3, kScreenHeight);
  FillBlack(image, kScreenWidth - 3, 0, kScreenWidth, kScreenHeight);
  FillBlack(image, 3, 3, kScreenWidth - 3, 24);  // the title bar
}

// Lines of "words": blocks of letter height whose widths vary from line to
// line, as a menu or a result list would look.
void DrawTextLines(ScreenImage& image) {
  for (size_t line = 0; line < 8; ++line) {
    const size_t top = 36 + line * 20;
    size_t x = 12 + (line % 3) * 8;
    for (size_t word = 0; x < 200; ++word) {
      const size_t width = 10 + ((line * 7 + word * 13) % 5) * 6;
      FillBlack(image, x, top, x + width, top + 9);
      x += width + 6;
    }
  }
}

// A line two pixels thick from the top left corner of the free area to its
// bottom right: not symmetric under any turn or mirror of the screen.
void DrawDiagonal(ScreenImage& image) {
  for (size_t x = 216; x < 310; ++x) {
    const size_t y = 30 + (x - 216) * 200 / 94;
    FillBlack(image, x, y, x + 2, y + 2);
  }
}

}  // namespace

ScreenImage TestPattern() {
  ScreenImage image;
  image.fill(0xFF);
  DrawFrame(image);
  DrawTextLines(image);
  DrawDiagonal(image);
  return image;
}

}  // namespace sim
