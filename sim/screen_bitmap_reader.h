// Reads a picture for the simulated tester to show from a bitmap file: only
// the 320 x 240 one-bit file of 9662 bytes with the 62-byte header that
// the terminal writes (terminal/bitmap_file.h), so that what the tester
// shows and what the terminal saves can be compared byte for byte.
#pragma once

#include <string>

#include "terminal/screen_image.h"

namespace sim {

// false with error telling why the file is not such a bitmap.
bool ReadScreenBitmap(const std::string& path, terminal::ScreenImage& image,
                      std::string& error);

}  // namespace sim
