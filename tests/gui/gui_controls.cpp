#include "gui_controls.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gui_windows.h"

namespace gui {
namespace {

// A control that should be there; nullptr (after a message) when not.
HWND Need(HWND window, int id) {
  HWND control = Control(window, id);
  if (control == nullptr)
    std::fprintf(stderr, "gui_driver: no control %d\n", id);
  return control;
}

bool IsCheckBox(HWND control) {
  char kind[32] = {};
  GetClassNameA(control, kind, sizeof kind);
  if (_stricmp(kind, "Button") != 0) return false;
  const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE;
}

BOOL CALLBACK PrintIfCheckBox(HWND control, LPARAM) {
  if (!IsCheckBox(control)) return TRUE;
  RECT box = {};
  GetWindowRect(control, &box);
  MapWindowPoints(HWND_DESKTOP, GetParent(control),
                  reinterpret_cast<POINT*>(&box), 2);
  const LRESULT checked = SendMessageA(control, BM_GETCHECK, 0, 0);
  std::printf("%d %d %ld %ld %ld %ld %s\n", GetDlgCtrlID(control),
              checked == BST_CHECKED ? 1 : 0, box.left, box.top,
              box.right - box.left, box.bottom - box.top,
              Text(control).c_str());
  return TRUE;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  char kind[64] = {};
  GetClassNameA(child, kind, sizeof kind);
  std::string text;
  for (char c : Text(child)) {
    if (c == '\r')
      text += "\\r";
    else if (c == '\n')
      text += "\\n";
    else
      text += c;
  }
  std::printf("%d %s %s\n", GetDlgCtrlID(child), kind, text.c_str());
  return TRUE;
}

}  // namespace

int Fail(const char* what) {
  std::fprintf(stderr, "gui_driver: %s\n", what);
  return 1;
}

int PrintList(HWND window, int id) {
  HWND combo = Need(window, id);
  if (combo == nullptr) return 1;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  // Asked in UTF-16: wine hands a list's text to another process that way
  // whatever the caller's character set.
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t wide[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
    char text[512] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr,
                        nullptr);
    std::printf("%s\n", text);
  }
  return 0;
}

int PrintText(HWND window, int id) {
  HWND control = Need(window, id);
  if (control == nullptr) return 1;
  std::printf("%s", Text(control).c_str());
  return 0;
}

int PrintVisible(HWND window, int id) {
  HWND control = Need(window, id);
  if (control == nullptr) return 1;
  std::printf("%d\n", IsWindowVisible(control) ? 1 : 0);
  return 0;
}

// The selection, then the notification, posted so that a message box it
// raises doesn't hold the driver.
int Select(HWND window, int id, int index) {
  HWND combo = Need(window, id);
  if (combo == nullptr) return 1;
  SendMessageA(combo, CB_SETCURSEL, index, 0);
  PostMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  return 0;
}

int Click(HWND window, int id) {
  HWND button = Need(window, id);
  if (button == nullptr) return 1;
  PostMessageA(button, BM_CLICK, 0, 0);
  return 0;
}

int Type(HWND window, int id, const char* text) {
  HWND edit = Need(window, id);
  if (edit == nullptr) return 1;
  SendMessageA(edit, EM_SETSEL, 0, -1);
  if (*text == '\0') SendMessageA(edit, WM_CHAR, VK_BACK, 0);
  for (const char* c = text; *c != '\0'; ++c)
    SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 0);
  return 0;
}

int PrintChecked(HWND window, int id) {
  HWND box = Need(window, id);
  if (box == nullptr) return 1;
  std::printf("%d\n", SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
  return 0;
}

int SetCheck(HWND window, int id, int state) {
  HWND box = Need(window, id);
  if (box == nullptr) return 1;
  auto shows = [&] {
    return (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) ==
           (state != 0);
  };
  if (shows()) return 0;
  PostMessageA(box, BM_CLICK, 0, 0);
  const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
  while (!shows()) {
    if (GetTickCount64() > deadline)
      return Fail("the check box did not change");
    Sleep(kPollMs);
  }
  return 0;
}

int PrintCheckBoxes(HWND window) {
  EnumChildWindows(window, PrintIfCheckBox, 0);
  return 0;
}

int PrintChildren(HWND window) {
  EnumChildWindows(window, PrintChild, 0);
  return 0;
}

}  // namespace gui
