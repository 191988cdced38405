#include "gui_facts.h"

#include <cstdint>
#include <cstdio>

#include "gui_controls.h"
#include "gui_windows.h"

namespace gui {

int PrintTitle(HWND window) {
  std::printf("%s\n", Text(window).c_str());
  return 0;
}

int PrintHandle(HWND window) {
  std::printf("%llu\n", static_cast<unsigned long long>(
                            reinterpret_cast<uintptr_t>(window)));
  return 0;
}

int PrintRect(HWND window) {
  RECT place = {};
  GetWindowRect(window, &place);
  std::printf("%ldx%ld+%ld+%ld\n", place.right - place.left,
              place.bottom - place.top, place.left, place.top);
  return 0;
}

int PrintStyle(HWND window, int id) {
  HWND which = id != 0 ? Control(window, id) : window;
  if (which == nullptr) return Fail("no such control");
  std::printf("%08lx\n",
              static_cast<unsigned long>(GetWindowLongA(which, GWL_STYLE)));
  return 0;
}

int PrintFocus(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
    return Fail("no thread information");
  std::printf("%d\n",
              info.hwndFocus != nullptr ? GetDlgCtrlID(info.hwndFocus) : 0);
  return 0;
}

}  // namespace gui
