/*
 * Dispatches text commands from a test driver to handlers that read or act on the program's
 * windows, or on the registry. Run strips an optional "in TITLE" prefix, looks the command up in
 * kCommands and checks its least argument count. It then chooses the window: a dialog waited for
 * by title, the main window, or no window for commands that find their own or touch only the
 * registry. Handlers report through Reply, printing results or recording a failure. Close posts a
 * button click and polls until the window is gone, so the next command sees the new state.
 */
#include "gui_commands.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui_controls.h"
#include "gui_facts.h"
#include "gui_registry.h"
#include "gui_windows.h"

namespace gui {
namespace {

constexpr int kBoxText = 0xFFFF;  // a message box's text
constexpr int kBoxIcon = 0x0440;  // and its icon
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

// strtol with base 0 reads decimal, 0x hex and leading-zero octal, so "0x47C" gives 1148 and "010"
// gives 8. Text that is not a number gives 0.
int Number(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 0));
}

// An optional argument: words[at] as a number, else 0.
int NumberOr0(const Words& words, size_t at) {
  return words.size() > at ? Number(words[at]) : 0;
}

// On timeout the failure is recorded and null is returned, so callers only need to return.
HWND Dialog(const std::string& title, Reply& reply) {
  HWND dialog = WaitForDialog(title.c_str());
  if (dialog == nullptr) reply.Fail("no window titled \"" + title + "\"");
  return dialog;
}

// Message boxes are found by the program's own title, not by a title given in the command.
HWND Box(Reply& reply) {
  HWND box = WaitForDialog(ProgramTitle());
  if (box == nullptr)
    reply.Fail(std::string("no message box titled \"") + ProgramTitle() + "\"");
  return box;
}

// This EnumChildWindows callback appends the text of each visible Button-class child to the string
// passed in lParam, separated by '|'. It always returns TRUE, so every child is visited.
BOOL CALLBACK AddButton(HWND child, LPARAM lParam) {
  char kind[32] = {};
  GetClassNameA(child, kind, sizeof kind);
  if (_stricmp(kind, "Button") != 0 || !IsWindowVisible(child)) return TRUE;
  auto* buttons = reinterpret_cast<std::string*>(lParam);
  if (!buttons->empty()) *buttons += '|';
  *buttons += Text(child);
  return TRUE;
}

void PrintBox(HWND, const Words&, Reply& reply) {
  if (HWND box = Box(reply))
    reply.Print("%s\n", Text(GetDlgItem(box, kBoxText)).c_str());
}

// The icon counts as shown only if its control exists, is visible and holds an icon handle. The
// output looks like "icon=1 buttons=OK|Cancel".
void PrintBoxLook(HWND, const Words&, Reply& reply) {
  HWND box = Box(reply);
  if (box == nullptr) return;
  HWND icon = GetDlgItem(box, kBoxIcon);
  const bool shown = icon != nullptr && IsWindowVisible(icon) &&
                     SendMessageA(icon, STM_GETICON, 0, 0) != 0;
  std::string buttons;
  EnumChildWindows(box, AddButton, reinterpret_cast<LPARAM>(&buttons));
  reply.Print("icon=%d buttons=%s\n", shown ? 1 : 0, buttons.c_str());
}

// Posts a button's click to a window that closes on it, then waits until it
// has gone: a command that follows at once must not find it still there
// (a message box answered is not yet the next box).
void Close(HWND window, int button, Reply& reply) {
  // The title is read before the click, because afterwards the window may no longer exist.
  const std::string title = Text(window);
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
  // A window that was destroyed or only hidden both count as gone.
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (GetTickCount64() > deadline)
      return reply.Fail("the window \"" + title + "\" still shows after " +
                        "button " + std::to_string(button));
    Sleep(kPollMs);
  }
}

// a[1] is the numeric ID of the button to press.
void Answer(HWND, const Words& a, Reply& reply) {
  if (HWND box = Box(reply)) Close(box, Number(a[1]), reply);
}

// a[1] is the dialog's title and a[2] the file name. The name field is tried as the combo first
// and then the edit, and after filling it the dialog is closed with IDOK.
void EnterFile(HWND, const Words& a, Reply& reply) {
  HWND dialog = Dialog(a[1], reply);
  if (dialog == nullptr) return;
  HWND name = GetDlgItem(dialog, kFileNameCombo);
  if (name == nullptr) name = GetDlgItem(dialog, kFileNameEdit);
  if (name == nullptr) return reply.Fail("no file name field in " + a[1]);
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a[2].c_str()));
  Close(dialog, IDOK, reply);
}

// When no dialog has the title, the main window is used instead, but only if its text equals the
// title exactly.
void Cancel(HWND, const Words& a, Reply& reply) {
  const std::string& title = a[1];
  HWND dialog = WaitForDialog(title.c_str());
  // A dialog program's main window is cancelled the same way.
  if (dialog == nullptr && (dialog = WaitForMain(0)) != nullptr &&
      Text(dialog) != title)
    dialog = nullptr;
  if (dialog == nullptr)
    return reply.Fail("no window titled \"" + title + "\"");
  Close(dialog, IDCANCEL, reply);
}

// Only waits. A missing dialog is reported by Dialog as a failure.
void Wait(HWND, const Words& a, Reply& reply) { Dialog(a[1], reply); }

// Looks with a wait of 0 and prints the handle as an unsigned number, which is 0 when no window is
// found.
void PrintShown(HWND, const Words& a, Reply& reply) {
  HWND window = WaitForDialog(a[1].c_str(), 0);
  reply.Print("%llu\n", static_cast<unsigned long long>(
                            reinterpret_cast<uintptr_t>(window)));
}

// a[2] is passed as the wait. The handler prints 1 if no window with the title turns up within it,
// else 0.
void PrintAbsent(HWND, const Words& a, Reply& reply) {
  const DWORD patience = static_cast<DWORD>(Number(a[2]));
  reply.Print("%d\n", WaitForDialog(a[1].c_str(), patience) == nullptr);
}

// PostMessageA returns without waiting for the window to handle the message, and its result is
// ignored.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageA(window, message, wParam, lParam);
}

enum class Target {
  kOwn,       // finds its own window
  kWindow,    // the main window, or the dialog of "in TITLE"
  kRegistry,  // no window: runs before the program starts, too
};

// args is a minimum: style and syscommand read an optional extra argument through NumberOr0.
struct Command {
  const char* name;
  size_t args;  // the least number of arguments after the name
  Target target;
  void (*run)(HWND window, const Words& a, Reply& reply);
};

constexpr Target kOwn = Target::kOwn;
constexpr Target kWindow = Target::kWindow;
constexpr Target kRegistry = Target::kRegistry;

// Find searches this table from the top and stops at the first matching name.
const Command kCommands[] = {
    {"list", 1, kWindow,
     [](HWND w, const Words& a, Reply& r) { PrintList(w, Number(a[1]), r); }},
    {"text", 1, kWindow,
     [](HWND w, const Words& a, Reply& r) { PrintText(w, Number(a[1]), r); }},
    {"visible", 1, kWindow,
     [](HWND w, const Words& a, Reply& r) {
       PrintVisible(w, Number(a[1]), r);
     }},
    {"select", 2, kWindow,
     [](HWND w, const Words& a, Reply& r) {
       Select(w, Number(a[1]), Number(a[2]), r);
     }},
    {"click", 1, kWindow,
     [](HWND w, const Words& a, Reply& r) { Click(w, Number(a[1]), r); }},
    {"type", 2, kWindow,
     [](HWND w, const Words& a, Reply& r) {
       Type(w, Number(a[1]), a[2].c_str(), r);
     }},
    {"checked", 1, kWindow,
     [](HWND w, const Words& a, Reply& r) {
       PrintChecked(w, Number(a[1]), r);
     }},
    {"check", 2, kWindow,
     [](HWND w, const Words& a, Reply& r) {
       SetCheck(w, Number(a[1]), Number(a[2]), r);
     }},
    {"checkboxes", 0, kWindow,
     [](HWND w, const Words&, Reply& r) { PrintCheckBoxes(w, r); }},
    {"children", 0, kWindow,
     [](HWND w, const Words&, Reply& r) { PrintChildren(w, r); }},
    {"title", 0, kWindow,
     [](HWND w, const Words&, Reply& r) { PrintTitle(w, r); }},
    {"handle", 0, kWindow,
     [](HWND w, const Words&, Reply& r) { PrintHandle(w, r); }},
    {"rect", 0, kWindow,
     [](HWND w, const Words&, Reply& r) { PrintRect(w, r); }},
    {"style", 0, kWindow,
     [](HWND w, const Words& a, Reply& r) {
       PrintStyle(w, NumberOr0(a, 1), r);
     }},
    {"focus", 0, kWindow,
     [](HWND w, const Words&, Reply& r) { PrintFocus(w, r); }},
    {"menu", 1, kWindow,
     [](HWND w, const Words& a, Reply&) {
       // The command ID goes in the low word, with notification code 0 in the high word.
       Post(w, WM_COMMAND, MAKEWPARAM(Number(a[1]), 0), 0);
     }},
    {"syscommand", 1, kWindow,
     [](HWND w, const Words& a, Reply&) {
       // wParam is a[1] and lParam is the optional a[2], which defaults to 0.
       Post(w, WM_SYSCOMMAND, Number(a[1]), NumberOr0(a, 2));
     }},
    {"close", 0, kWindow,
     [](HWND w, const Words&, Reply&) { Post(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"box", 0, kOwn, PrintBox},
    {"boxinfo", 0, kOwn, PrintBoxLook},
    {"answer", 1, kOwn, Answer},
    {"file", 2, kOwn, EnterFile},
    {"cancel", 1, kOwn, Cancel},
    {"wait", 1, kOwn, Wait},
    {"absent", 2, kOwn, PrintAbsent},
    {"shown", 1, kOwn, PrintShown},
    {"values", 1, kRegistry,
     [](HWND, const Words& a, Reply& r) { PrintValues(a[1], r); }},
    {"setvalue", 4, kRegistry,
     [](HWND, const Words& a, Reply& r) {
       SetValue(a[1], a[2], a[3], a[4], r);
     }},
    {"deletevalue", 2, kRegistry,
     [](HWND, const Words& a, Reply& r) { DeleteValue(a[1], a[2], r); }},
    {"deletevalues", 1, kRegistry,
     [](HWND, const Words& a, Reply& r) { DeleteValues(a[1], r); }},
};

const Command* Find(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

}  // namespace

// Only a known registry command returns false. An empty or unknown command counts as needing the
// desktop, and Run then reports it.
bool OnDesktop(const Words& words) {
  const Command* command = words.empty() ? nullptr : Find(words[0]);
  return command == nullptr || command->target != kRegistry;
}

// For example, {"in", "Save", "click", "1"} becomes command words {"click", "1"}, run on the
// dialog titled "Save".
void Run(const Words& words, Reply& reply) {
  if (words.empty()) return reply.Fail("no command");
  // "in TITLE COMMAND ...": the dialog TITLE is the window acted on.
  const bool in = words[0] == "in";
  if (in && words.size() < 3) return reply.Fail("usage: in TITLE COMMAND ...");
  const Words command_words(words.begin() + (in ? 2 : 0), words.end());
  const Command* command = Find(command_words[0]);
  if (command == nullptr)
    return reply.Fail("unknown command \"" + command_words[0] + "\"");
  // command_words is never empty here: "in" needs at least three words, and otherwise words is
  // non-empty.
  if (command_words.size() - 1 < command->args)
    return reply.Fail("too few arguments for " + command_words[0]);
  // Own-window and registry commands get a null window and refuse the "in TITLE" prefix.
  if (command->target != kWindow) {
    if (in) return reply.Fail(command_words[0] + " takes no \"in TITLE\"");
    return command->run(nullptr, command_words, reply);
  }
  HWND window = nullptr;
  if (in) {
    window = Dialog(words[1], reply);
  } else if ((window = WaitForMain()) == nullptr) {
    reply.Fail("no main window");
  }
  // When no window was found, the failure has already been recorded, so the command is skipped.
  if (window != nullptr) command->run(window, command_words, reply);
}

}  // namespace gui
