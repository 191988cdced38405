// Drives a program's windows from outside, as a user would: each run does
// one thing and prints what it read. Waits poll for at most 15 s. Which
// program: see gui_windows.h (GUI_TITLE, GUI_MARKER).
//
//   gui_driver [in TITLE] COMMAND ...  acts on the dialog TITLE (waited
//                                      for), else on the main window:
//     list ID          the entries of combo box ID, one a line
//     text ID          the text of control ID
//     visible ID       1 or 0
//     select ID INDEX  chooses entry INDEX of combo box ID
//     click ID         clicks button ID
//     type ID TEXT     types TEXT into edit box ID over its content
//     checked ID       1 when check box ID is checked, else 0
//     check ID STATE   clicks check box ID until it shows STATE (0 or 1)
//     checkboxes       the check boxes: ID CHECKED X Y W H CAPTION a line
//     children         every child window: ID CLASS TEXT a line
//     title            the window's title
//     handle           the window's handle: tells one showing from the next
//     rect             where the window is on the screen: WxH+X+Y
//     style [ID]       the style bits of the window (or of its control ID),
//                      in hexadecimal
//     focus            the control id that has the focus in the window's
//                      thread (0 when none)
//     menu ID          the menu command ID
//     syscommand CMD [KEY]  a system-menu command of the window (SC_KEYMENU
//                      with KEY: the menu bar item of that mnemonic)
//     close            closes the window
//   gui_driver box              waits for a message box; prints its text
//   gui_driver boxinfo          the box's icon (1 shown, 0 none) and buttons:
//                               "icon=1 buttons=OK|Cancel"
//   gui_driver answer ID        answers the message box with button ID
//   gui_driver file TITLE PATH  waits for file dialog TITLE, enters PATH, OK
//   gui_driver cancel TITLE     waits for the window TITLE and cancels it
//   gui_driver wait TITLE       waits until a window TITLE shows
//   gui_driver absent TITLE MS  1 when no window TITLE shows within MS
//
// Output is binary: a text's "\r\n" reads back as it is.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui_controls.h"
#include "gui_facts.h"
#include "gui_windows.h"

namespace {

constexpr int kBoxText = 0xFFFF;  // a message box's text
constexpr int kBoxIcon = 0x0440;  // and its icon
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

HWND Box() { return gui::WaitForDialog(gui::ProgramTitle()); }

BOOL CALLBACK AddButton(HWND child, LPARAM lParam) {
  char kind[32] = {};
  GetClassNameA(child, kind, sizeof kind);
  if (_stricmp(kind, "Button") != 0 || !IsWindowVisible(child)) return TRUE;
  auto* buttons = reinterpret_cast<std::string*>(lParam);
  if (!buttons->empty()) *buttons += '|';
  *buttons += gui::Text(child);
  return TRUE;
}

int PrintBoxLook(HWND box) {
  HWND icon = GetDlgItem(box, kBoxIcon);
  const bool shown = icon != nullptr && IsWindowVisible(icon) &&
                     SendMessageA(icon, STM_GETICON, 0, 0) != 0;
  std::string buttons;
  EnumChildWindows(box, AddButton, reinterpret_cast<LPARAM>(&buttons));
  std::printf("icon=%d buttons=%s\n", shown ? 1 : 0, buttons.c_str());
  return 0;
}

int EnterFile(const char* title, const char* path) {
  HWND dialog = gui::WaitForDialog(title);
  if (dialog == nullptr) return gui::Fail("no file dialog");
  HWND name = GetDlgItem(dialog, kFileNameCombo);
  if (name == nullptr) name = GetDlgItem(dialog, kFileNameEdit);
  if (name == nullptr) return gui::Fail("no file name field");
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path));
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return 0;
}

// Commands that find their own window.
int RunGlobal(const std::string& command, int argc, char** argv, bool& done) {
  done = true;
  const char* arg = argc > 1 ? argv[1] : "";
  if (command == "box" || command == "boxinfo" || command == "answer") {
    HWND box = Box();
    if (box == nullptr) return gui::Fail("no message box");
    if (command == "boxinfo") return PrintBoxLook(box);
    if (command == "answer") {
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(std::atoi(arg), BN_CLICKED), 0);
      return 0;
    }
    std::printf("%s\n", gui::Text(GetDlgItem(box, kBoxText)).c_str());
    return 0;
  }
  if (command == "file" && argc > 2) return EnterFile(arg, argv[2]);
  if (command == "cancel") {
    HWND dialog = gui::WaitForDialog(arg);
    // A dialog program's main window is cancelled the same way.
    if (dialog == nullptr && (dialog = gui::WaitForMain(0)) != nullptr &&
        gui::Text(dialog) != arg)
      dialog = nullptr;
    if (dialog == nullptr) return gui::Fail("no such window");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  if (command == "wait")
    return gui::WaitForDialog(arg) != nullptr ? 0 : gui::Fail("no such window");
  if (command == "absent" && argc > 2) {
    std::printf("%d\n", gui::WaitForDialog(arg, std::atoi(argv[2])) == nullptr);
    return 0;
  }
  done = false;
  return 0;
}

// Commands on one window: argv[0] is the command, args the least number
// of arguments after it.
struct WindowCommand {
  const char* name;
  int args;
  int (*run)(HWND window, char** argv);
};

int Number(const char* text) {
  return static_cast<int>(std::strtol(text, nullptr, 0));
}

int PostCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageA(window, message, wParam, lParam);
  return 0;
}

const WindowCommand kWindowCommands[] = {
    {"list", 1,
     [](HWND w, char** a) { return gui::PrintList(w, Number(a[1])); }},
    {"text", 1,
     [](HWND w, char** a) { return gui::PrintText(w, Number(a[1])); }},
    {"visible", 1,
     [](HWND w, char** a) { return gui::PrintVisible(w, Number(a[1])); }},
    {"select", 2,
     [](HWND w, char** a) {
       return gui::Select(w, Number(a[1]), Number(a[2]));
     }},
    {"click", 1, [](HWND w, char** a) { return gui::Click(w, Number(a[1])); }},
    {"type", 2,
     [](HWND w, char** a) { return gui::Type(w, Number(a[1]), a[2]); }},
    {"checked", 1,
     [](HWND w, char** a) { return gui::PrintChecked(w, Number(a[1])); }},
    {"check", 2,
     [](HWND w, char** a) {
       return gui::SetCheck(w, Number(a[1]), Number(a[2]));
     }},
    {"checkboxes", 0, [](HWND w, char**) { return gui::PrintCheckBoxes(w); }},
    {"children", 0, [](HWND w, char**) { return gui::PrintChildren(w); }},
    {"title", 0, [](HWND w, char**) { return gui::PrintTitle(w); }},
    {"handle", 0, [](HWND w, char**) { return gui::PrintHandle(w); }},
    {"rect", 0, [](HWND w, char**) { return gui::PrintRect(w); }},
    {"style", 0,
     [](HWND w, char** a) {
       return gui::PrintStyle(w, a[1] ? Number(a[1]) : 0);
     }},
    {"focus", 0, [](HWND w, char**) { return gui::PrintFocus(w); }},
    {"menu", 1,
     [](HWND w, char** a) {
       return PostCommand(w, WM_COMMAND, MAKEWPARAM(Number(a[1]), 0), 0);
     }},
    {"syscommand", 1,
     [](HWND w, char** a) {
       return PostCommand(w, WM_SYSCOMMAND, Number(a[1]),
                          a[2] ? Number(a[2]) : 0);
     }},
    {"close", 0,
     [](HWND w, char**) { return PostCommand(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

int RunOn(HWND window, int argc, char** argv) {
  for (const WindowCommand& command : kWindowCommands) {
    if (std::strcmp(argv[0], command.name) != 0) continue;
    if (argc - 1 < command.args) return gui::Fail("too few arguments");
    return command.run(window, argv);
  }
  return gui::Fail("unknown command");
}

int Run(int argc, char** argv) {
  if (std::strcmp(argv[0], "in") == 0) {
    if (argc < 3) return gui::Fail("usage: gui_driver in TITLE COMMAND ...");
    HWND dialog = gui::WaitForDialog(argv[1]);
    if (dialog == nullptr) return gui::Fail("no such window");
    return RunOn(dialog, argc - 2, argv + 2);
  }
  bool done = false;
  const int status = RunGlobal(argv[0], argc, argv, done);
  if (done) return status;
  HWND main = gui::WaitForMain();
  if (main == nullptr) return gui::Fail("no main window");
  return RunOn(main, argc, argv);
}

// The program under test may run on a desktop of its own (a virtual
// desktop of wine, named by GUI_DESKTOP): look for its windows there.
void JoinDesktop() {
  const char* name = std::getenv("GUI_DESKTOP");
  if (name == nullptr || *name == '\0') return;
  // The desktop comes into being with the program's start.
  const ULONGLONG deadline = GetTickCount64() + gui::kPatienceMs;
  while (GetTickCount64() < deadline) {
    if (HDESK desktop = OpenDesktopA(name, 0, FALSE, GENERIC_ALL)) {
      SetThreadDesktop(desktop);
      return;
    }
    Sleep(gui::kPollMs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return gui::Fail("usage: gui_driver COMMAND [ARGS]");
  _setmode(_fileno(stdout), _O_BINARY);
  JoinDesktop();
  const int status = Run(argc - 1, argv + 1);
  std::fflush(stdout);
  return status;
}
