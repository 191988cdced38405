// Drives Mirandex's windows from outside, as a user would: each run does
// one thing and prints what it read. Waits poll for at most kPatienceMs.
//
//   gui_driver list ID          the entries of combo box ID, one a line
//   gui_driver text ID          the text of control ID
//   gui_driver visible ID       1 or 0
//   gui_driver select ID INDEX  chooses entry INDEX of combo box ID
//   gui_driver click ID         clicks button ID
//   gui_driver syscommand CMD   a system-menu command of the window
//   gui_driver box              waits for a message box; prints its text
//   gui_driver answer ID        answers the message box with button ID
//   gui_driver file TITLE PATH  waits for file dialog TITLE, enters PATH, OK
//   gui_driver cancel TITLE     waits for the window TITLE and cancels it
//   gui_driver absent TITLE MS  1 when no window TITLE shows within MS
//   gui_driver close            closes the terminal window
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kPatienceMs = 15000;
constexpr DWORD kPollMs = 20;
constexpr int kPortList = 1141;   // the terminal window is the one with it
constexpr int kBoxText = 0xFFFF;  // a message box's text
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

struct Search {
  const char* title;
  bool terminal;  // the main window, not a message box of the same caption
  HWND found;
};

BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  char title[256] = {};
  GetWindowTextA(hWnd, title, sizeof title);
  if (!IsWindowVisible(hWnd) || std::strcmp(title, search->title) != 0)
    return TRUE;
  if (search->terminal != (GetDlgItem(hWnd, kPortList) != nullptr)) return TRUE;
  search->found = hWnd;
  return FALSE;
}

HWND Find(const char* title, bool terminal) {
  Search search{title, terminal, nullptr};
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitFor(const char* title, bool terminal, DWORD patience = kPatienceMs) {
  const ULONGLONG deadline = GetTickCount64() + patience;
  for (;;) {
    if (HWND hWnd = Find(title, terminal)) return hWnd;
    if (GetTickCount64() > deadline) return nullptr;
    Sleep(kPollMs);
  }
}

HWND Terminal() { return WaitFor("Mirandex", true); }

// The message box: a dialog of the program's caption without the lists.
HWND Box() { return WaitFor("Mirandex", false); }

std::string Text(HWND hWnd) {
  char text[65536] = {};
  SendMessageA(hWnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

int Fail(const char* what) {
  std::fprintf(stderr, "gui_driver: %s\n", what);
  return 1;
}

int List(HWND dlg, int id) {
  HWND combo = GetDlgItem(dlg, id);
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

// As a user's choice does: the selection, then the notification, posted so
// that a message box it raises doesn't hold the driver.
int Select(HWND dlg, int id, int index) {
  HWND combo = GetDlgItem(dlg, id);
  SendMessageA(combo, CB_SETCURSEL, index, 0);
  PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  return 0;
}

int EnterFile(const char* title, const char* path) {
  HWND dialog = WaitFor(title, false);
  if (dialog == nullptr) return Fail("no file dialog");
  HWND name = GetDlgItem(dialog, kFileNameCombo);
  if (name == nullptr) name = GetDlgItem(dialog, kFileNameEdit);
  if (name == nullptr) return Fail("no file name field");
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path));
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return 0;
}

int Run(int argc, char** argv) {
  const std::string command = argv[1];
  const char* arg = argc > 2 ? argv[2] : "";
  if (command == "box") {
    HWND box = Box();
    if (box == nullptr) return Fail("no message box");
    std::printf("%s\n", Text(GetDlgItem(box, kBoxText)).c_str());
    return 0;
  }
  if (command == "answer") {
    HWND box = Box();
    if (box == nullptr) return Fail("no message box");
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(std::atoi(arg), BN_CLICKED), 0);
    return 0;
  }
  if (command == "file" && argc > 3) return EnterFile(arg, argv[3]);
  if (command == "cancel") {
    HWND dialog = WaitFor(arg, false);
    if (dialog == nullptr) dialog = WaitFor(arg, true, 0);
    if (dialog == nullptr) return Fail("no such window");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  if (command == "absent" && argc > 3) {
    std::printf("%d\n", WaitFor(arg, false, std::atoi(argv[3])) == nullptr);
    return 0;
  }
  HWND dlg = Terminal();
  if (dlg == nullptr) return Fail("no terminal window");
  const int id = std::atoi(arg);
  if (command == "list") return List(dlg, id);
  if (command == "text") {
    std::printf("%s", Text(GetDlgItem(dlg, id)).c_str());
    return 0;
  }
  if (command == "visible") {
    std::printf("%d\n", IsWindowVisible(GetDlgItem(dlg, id)) ? 1 : 0);
    return 0;
  }
  if (command == "select" && argc > 3)
    return Select(dlg, id, std::atoi(argv[3]));
  if (command == "click") {
    PostMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
    return 0;
  }
  if (command == "syscommand") {
    PostMessageA(dlg, WM_SYSCOMMAND, std::strtoul(arg, nullptr, 0), 0);
    return 0;
  }
  if (command == "close") {
    PostMessageA(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  return Fail("unknown command");
}

// The program under test may run on a desktop of its own (a virtual
// desktop of wine, named by GUI_DESKTOP): look for its windows there.
void JoinDesktop() {
  const char* name = std::getenv("GUI_DESKTOP");
  if (name == nullptr || *name == '\0') return;
  // The desktop comes into being with the program's start.
  const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
  while (GetTickCount64() < deadline) {
    if (HDESK desktop = OpenDesktopA(name, 0, FALSE, GENERIC_ALL)) {
      SetThreadDesktop(desktop);
      return;
    }
    Sleep(kPollMs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: gui_driver COMMAND [ARGS]");
  JoinDesktop();
  const int status = Run(argc, argv);
  std::fflush(stdout);
  return status;
}
