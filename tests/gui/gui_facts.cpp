/*
 * Reads a window's own facts, each as one line of the reply; only PrintStyle and PrintFocus can
 * fail.
 */
#include "gui_facts.h"

#include <cstdint>
#include <string>

#include "gui_windows.h"

namespace gui {

void PrintTitle(HWND window, Reply& reply) {
  reply.Print("%s\n", Text(window).c_str());
}

void PrintHandle(HWND window, Reply& reply) {
  reply.Print("%llu\n", static_cast<unsigned long long>(
                            reinterpret_cast<uintptr_t>(window)));
}

void PrintRect(HWND window, Reply& reply) {
  RECT place = {};
  GetWindowRect(window, &place);
  // A window at left 10, top 20, right 110, bottom 70 prints "100x50+10+20".
  reply.Print("%ldx%ld+%ld+%ld\n", place.right - place.left,
              place.bottom - place.top, place.left, place.top);
}

void PrintStyle(HWND window, int id, Reply& reply) {
  // An id of 0 asks for the window itself.
  HWND which = id != 0 ? Control(window, id) : window;
  if (which == nullptr) return reply.Fail("no control " + std::to_string(id));
  reply.Print("%08lx\n",
              static_cast<unsigned long>(GetWindowLongA(which, GWL_STYLE)));
}

void PrintFocus(HWND window, Reply& reply) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  // Focus is read from the thread owning window, so it may rest on another window of that thread.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
    return reply.Fail("no thread information");
  reply.Print("%d\n",
              info.hwndFocus != nullptr ? GetDlgCtrlID(info.hwndFocus) : 0);
}

}  // namespace gui
