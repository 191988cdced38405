/*
 * Reads and works the controls of one window in another process. Each public call looks the
 * control up by id through Need, which fails the reply when it is missing, then reads it with a
 * sent message or acts on it. Reads print into the reply. A click, or a choice's notification,
 * that could start work in the program is posted, so the driver never waits on it.
 */
#include "gui_controls.h"

#include <cstring>
#include <string>

#include "gui_windows.h"

namespace gui {
namespace {

// A control that should be there; nullptr (and the reply failed) when not.
HWND Need(HWND window, int id, Reply& reply) {
  HWND control = Control(window, id);
  if (control == nullptr) reply.Fail("no control " + std::to_string(id));
  return control;
}

bool IsCheckBox(HWND control) {
  char kind[32] = {};
  GetClassNameA(control, kind, sizeof kind);
  // Push buttons, radio buttons and group boxes share the Button class; only the style's type bits
  // set check boxes apart. The class name is compared without case.
  if (_stricmp(kind, "Button") != 0) return false;
  const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE;
}

BOOL CALLBACK PrintIfCheckBox(HWND control, LPARAM lParam) {
  if (!IsCheckBox(control)) return TRUE;
  RECT box = {};
  GetWindowRect(control, &box);
  // GetWindowRect gives screen pixels; mapping its two corners gives the parent's client
  // coordinates, e.g. a box at screen 110,220 in a client area starting at 100,200 prints 10 20.
  MapWindowPoints(HWND_DESKTOP, GetParent(control),
                  reinterpret_cast<POINT*>(&box), 2);
  // An indeterminate three-state box prints 0, as an unchecked one does.
  const LRESULT checked = SendMessageA(control, BM_GETCHECK, 0, 0);
  reinterpret_cast<Reply*>(lParam)->Print(
      "%d %d %ld %ld %ld %ld %s\n", GetDlgCtrlID(control),
      checked == BST_CHECKED ? 1 : 0, box.left, box.top, box.right - box.left,
      box.bottom - box.top, Text(control).c_str());
  return TRUE;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM lParam) {
  char kind[64] = {};
  GetClassNameA(child, kind, sizeof kind);
  std::string text;
  // Line ends are escaped so each child stays one line; backslashes pass unchanged.
  for (char c : Text(child)) {
    if (c == '\r')
      text += "\\r";
    else if (c == '\n')
      text += "\\n";
    else
      text += c;
  }
  reinterpret_cast<Reply*>(lParam)->Print("%d %s %s\n", GetDlgCtrlID(child),
                                          kind, text.c_str());
  return TRUE;
}

}  // namespace

void PrintList(HWND window, int id, Reply& reply) {
  HWND combo = Need(window, id, reply);
  if (combo == nullptr) return;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  // Asked in UTF-16: wine hands a list's text to another process that way
  // whatever the caller's character set.
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t wide[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
    char text[512] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr,
                        nullptr);
    reply.Print("%s\n", text);
  }
}

void PrintText(HWND window, int id, Reply& reply) {
  HWND control = Need(window, id, reply);
  if (control == nullptr) return;
  reply.Append(Text(control));
}

void PrintVisible(HWND window, int id, Reply& reply) {
  HWND control = Need(window, id, reply);
  if (control == nullptr) return;
  reply.Print("%d\n", IsWindowVisible(control) ? 1 : 0);
}

// The selection, then the notification, posted so that a message box it
// raises doesn't hold the driver.
void Select(HWND window, int id, int index, Reply& reply) {
  HWND combo = Need(window, id, reply);
  if (combo == nullptr) return;
  // CB_SETCURSEL notifies no one, so CBN_SELCHANGE is posted to the parent, with id in the low
  // word, as the combo box itself would send it.
  SendMessageA(combo, CB_SETCURSEL, index, 0);
  PostMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

// Posted: what the click starts (a load, a modal dialog) must not hold the
// driver.
void Click(HWND window, int id, Reply& reply) {
  HWND button = Need(window, id, reply);
  if (button == nullptr) return;
  PostMessageA(button, BM_CLICK, 0, 0);
}

void Type(HWND window, int id, const char* text, Reply& reply) {
  HWND edit = Need(window, id, reply);
  if (edit == nullptr) return;
  // With everything selected, the first character replaces the old content; for an empty text one
  // backspace deletes the selection and leaves the box empty.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  if (*text == '\0') SendMessageA(edit, WM_CHAR, VK_BACK, 0);
  for (const char* c = text; *c != '\0'; ++c)
    SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 0);
}

void PrintChecked(HWND window, int id, Reply& reply) {
  HWND box = Need(window, id, reply);
  if (box == nullptr) return;
  reply.Print("%d\n", SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void SetCheck(HWND window, int id, int state, Reply& reply) {
  HWND box = Need(window, id, reply);
  if (box == nullptr) return;
  auto shows = [&] {
    return (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) ==
           (state != 0);
  };
  // A box already showing the state gets no click.
  if (shows()) return;
  // One click, then the state is polled every kPollMs until it shows or kPatienceMs has passed.
  PostMessageA(box, BM_CLICK, 0, 0);
  const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
  while (!shows()) {
    if (GetTickCount64() > deadline)
      return reply.Fail("check box " + std::to_string(id) + " did not change");
    Sleep(kPollMs);
  }
}

void PrintCheckBoxes(HWND window, Reply& reply) {
  // EnumChildWindows also visits grandchildren, so boxes in a nested view are listed.
  EnumChildWindows(window, PrintIfCheckBox, reinterpret_cast<LPARAM>(&reply));
}

void PrintChildren(HWND window, Reply& reply) {
  EnumChildWindows(window, PrintChild, reinterpret_cast<LPARAM>(&reply));
}

}  // namespace gui
