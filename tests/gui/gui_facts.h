// What a window test reads of a window itself, from another process: its
// title, its handle (to tell one showing of a dialog from the next), where
// it is on the screen, its style bits and which control has the focus.
// Each prints one line and returns the driver's exit status.
#pragma once

#include <windows.h>

namespace gui {

int PrintTitle(HWND window);
int PrintHandle(HWND window);
// "WxH+X+Y" in screen pixels, as a picture's crop takes it.
int PrintRect(HWND window);
// The style of window, or of its control id when id is not 0.
int PrintStyle(HWND window, int id);
// The control id with the focus in the window's thread, 0 when none.
int PrintFocus(HWND window);

}  // namespace gui
