// The saved screen: a Windows bitmap file of 9662 bytes, a 62-byte header
// (file header, information header, two-colour table: 0 black, 1 white) and
// the 240 rows of 40 bytes, bottom row first, as the format stores them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal/screen_image.h"

namespace terminal {

inline constexpr size_t kBitmapHeaderBytes = 62;
inline constexpr size_t kBitmapFileBytes = kBitmapHeaderBytes + kImageBytes;

using BitmapFile = std::array<uint8_t, kBitmapFileBytes>;

// The whole file for an image, pixels exactly as held (flipped already when
// "Inverted" is shown, so the file matches the screen).
BitmapFile BuildBitmapFile(const ScreenImage& image);

// Saves the image to path (an ANSI path on Windows), replacing any file of
// that name. The bytes go to a new file beside it, which replaces the target
// only once complete, so a failed save leaves no half-written bitmap and an
// existing file as it was. False when anything failed.
bool WriteBitmapFile(const ScreenImage& image, const std::string& path);

}  // namespace terminal
