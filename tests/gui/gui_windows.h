// Finding a program's windows from another process, with bounded waits.
//
// The program is named by two environment variables: GUI_TITLE, the
// caption of its message boxes ("Mirandex" unless set), and GUI_MARKER, the
// identifier of a control that only its main window holds (1141, the
// terminal's port list, unless set). The main window is found by that
// control alone, at any depth and under any title, so that a test can read
// the title it shows.
#pragma once

#include <windows.h>

#include <string>

namespace gui {

constexpr DWORD kPatienceMs = 15000;
constexpr DWORD kPollMs = 20;

// The caption of the program's message boxes.
const char* ProgramTitle();

// The program's main window, or nullptr when none shows within patience.
HWND WaitForMain(DWORD patience = kPatienceMs);

// A visible top-level window captioned title that is not the main window
// (a dialog, a message box), or nullptr when none shows within patience.
HWND WaitForDialog(const char* title, DWORD patience = kPatienceMs);

// The control id of window, searched among all its descendants (a form
// view puts the controls one level down); nullptr when there is none.
HWND Control(HWND window, int id);

// A window's text, asked in UTF-16 (wine hands text to another process that
// way whatever the caller's character set) and given back in ANSI.
std::string Text(HWND window);

}  // namespace gui
