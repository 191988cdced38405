// What a user does with the controls of one window, done from another
// process: each call reads a control or acts on it as a click or a key
// would, and puts what it read, or why it could not, in reply.
#pragma once

#include <windows.h>

#include "gui_reply.h"

namespace gui {

// The entries of combo box id, one a line.
void PrintList(HWND window, int id, Reply& reply);
// The text of control id, as it stands (no line end added).
void PrintText(HWND window, int id, Reply& reply);
// 1 when control id is visible, else 0.
void PrintVisible(HWND window, int id, Reply& reply);
// Chooses entry index of combo box id and tells the window, as a choice
// with the mouse does.
void Select(HWND window, int id, int index, Reply& reply);
// Clicks button id.
void Click(HWND window, int id, Reply& reply);
// Types text into edit box id, character by character, over what it held:
// the box's own limits apply as they do to a user's keys.
void Type(HWND window, int id, const char* text, Reply& reply);
// 1 when check box id is checked, else 0.
void PrintChecked(HWND window, int id, Reply& reply);
// Clicks check box id until it shows state (0 or 1).
void SetCheck(HWND window, int id, int state, Reply& reply);
// Every check box of window in creation order, one a line:
// "ID CHECKED X Y WIDTH HEIGHT CAPTION", the rectangle in pixels of the
// client area of the box's parent.
void PrintCheckBoxes(HWND window, Reply& reply);

// Every child window in creation order, one a line: "ID CLASS TEXT", a
// line end in the text written as \r and \n.
void PrintChildren(HWND window, Reply& reply);

}  // namespace gui
