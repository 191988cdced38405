// What a user does with the controls of one window, done from another
// process: each call reads a control or acts on it as a click or a key
// would, and prints what it read on stdout. Each returns the driver's exit
// status (0 done, 1 failed with a line on stderr).
#pragma once

#include <windows.h>

namespace gui {

int Fail(const char* what);

// The entries of combo box id, one a line.
int PrintList(HWND window, int id);
// The text of control id, as it stands (no line end added).
int PrintText(HWND window, int id);
// 1 when control id is visible, else 0.
int PrintVisible(HWND window, int id);
// Chooses entry index of combo box id and tells the window, as a choice
// with the mouse does.
int Select(HWND window, int id, int index);
// Clicks button id.
int Click(HWND window, int id);
// Types text into edit box id, character by character, over what it held:
// the box's own limits apply as they do to a user's keys.
int Type(HWND window, int id, const char* text);
// 1 when check box id is checked, else 0.
int PrintChecked(HWND window, int id);
// Clicks check box id until it shows state (0 or 1).
int SetCheck(HWND window, int id, int state);
// Every check box of window in creation order, one a line:
// "ID CHECKED X Y WIDTH HEIGHT CAPTION", the rectangle in pixels of the
// client area of the box's parent.
int PrintCheckBoxes(HWND window);

// Every child window in creation order, one a line: "ID CLASS TEXT", a
// line end in the text written as \r and \n.
int PrintChildren(HWND window);

}  // namespace gui
