// The sending end of the screen-image stream, as the tester produces it:
// used by the simulated tester and by the tests of the receiving end. The
// stream format is described in capture_decoder.h.
#pragma once

#include <cstdint>
#include <vector>

#include "terminal/screen_image.h"

namespace terminal {

// One whole image: the start, then runs of two or more equal pixel bytes as
// count-and-value items (a run item takes no more bytes than two single
// ones and saves flag bits), single bytes otherwise, with a non-0xFF byte
// stuffed after every five 0xFF. An image whose last bytes are 0xFF gets one
// more byte that is not: the receiver's count of 0xFF runs on past the end
// of an image, and would otherwise find the next start too early.
std::vector<uint8_t> EncodeCaptureImage(const ScreenImage& image);

}  // namespace terminal
