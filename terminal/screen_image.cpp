/*
 * Inverts a screen image in place by complementing every byte.
 */
#include "terminal/screen_image.h"

namespace terminal {

void InvertImage(ScreenImage& image) {
  for (uint8_t& b : image) b = static_cast<uint8_t>(~b);
}

}  // namespace terminal
