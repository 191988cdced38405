// The picture the simulated tester shows when it is given none: a frame
// round the screen, a title bar, rows of text-like blocks and a diagonal,
// so that a picture turned, mirrored, shifted or inverted on the way is
// easy to tell from the right one.
#pragma once

#include "terminal/screen_image.h"

namespace sim {

terminal::ScreenImage TestPattern();

}  // namespace sim
