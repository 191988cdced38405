/*
 * Finds the program's windows by polling EnumWindows until a deadline, telling the main window
 * from a dialog by whether the GUI_MARKER control is among its descendants; also finds controls
 * and reads texts for the other driver files.
 */
#include "gui_windows.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace gui {
namespace {

int MarkerControl() {
  const char* marker = std::getenv("GUI_MARKER");
  return marker != nullptr && *marker != '\0' ? std::atoi(marker) : 1141;
}

struct Search {
  const char* title;  // nullptr: any title
  bool main;          // the main window, not a dialog of the same caption
  HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  // Only visible top-level windows count, so a hidden dialog is not found again.
  if (!IsWindowVisible(window)) return TRUE;
  if (search->title != nullptr) {
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    // The whole caption must match exactly, with case; a null title skips this.
    if (std::strcmp(title, search->title) != 0) return TRUE;
  }
  // The main search takes only windows holding the marker control, the dialog search only those
  // without it, so a dialog sharing the main caption is never taken for it.
  if (search->main != (Control(window, MarkerControl()) != nullptr))
    return TRUE;
  search->found = window;
  return FALSE;
}

HWND WaitFor(const char* title, bool main, DWORD patience) {
  const ULONGLONG deadline = GetTickCount64() + patience;
  for (;;) {
    Search search{title, main, nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    // The search runs at least once, even with a patience of 0.
    if (GetTickCount64() > deadline) return nullptr;
    Sleep(kPollMs);
  }
}

struct ChildSearch {
  int id;
  HWND found;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM lParam) {
  auto* search = reinterpret_cast<ChildSearch*>(lParam);
  if (GetDlgCtrlID(child) != search->id) return TRUE;
  search->found = child;
  return FALSE;
}

}  // namespace

const char* ProgramTitle() {
  const char* title = std::getenv("GUI_TITLE");
  return title != nullptr && *title != '\0' ? title : "Mirandex";
}

HWND WaitForMain(DWORD patience) { return WaitFor(nullptr, true, patience); }

HWND WaitForDialog(const char* title, DWORD patience) {
  return WaitFor(title, false, patience);
}

HWND Control(HWND window, int id) {
  // GetDlgItem finds direct children only; the enumeration reaches deeper ones and returns the
  // first in its order.
  if (HWND direct = GetDlgItem(window, id)) return direct;
  ChildSearch search{id, nullptr};
  EnumChildWindows(window, VisitChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string Text(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::vector<wchar_t> wide(static_cast<size_t>(length) + 1);
  SendMessageW(window, WM_GETTEXT, wide.size(),
               reinterpret_cast<LPARAM>(wide.data()));
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0,
                                        nullptr, nullptr);
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, text.data(), bytes, nullptr,
                      nullptr);
  // bytes counts the terminating NUL, which the string would otherwise keep as its last character.
  text.resize(std::strlen(text.c_str()));
  return text;
}

}  // namespace gui
