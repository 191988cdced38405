// What a window test reads of a window itself, from another process: its
// title, its handle (to tell one showing of a dialog from the next), where
// it is on the screen, its style bits and which control has the focus.
// Each puts one line in reply.
#pragma once

#include <windows.h>

#include "gui_reply.h"

namespace gui {

void PrintTitle(HWND window, Reply& reply);
void PrintHandle(HWND window, Reply& reply);
// "WxH+X+Y" in screen pixels, as a picture's crop takes it.
void PrintRect(HWND window, Reply& reply);
// The style of window, or of its control id when id is not 0.
void PrintStyle(HWND window, int id, Reply& reply);
// The control id with the focus in the window's thread, 0 when none.
void PrintFocus(HWND window, Reply& reply);

}  // namespace gui
