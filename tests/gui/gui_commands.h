// The driver's commands, all in one table (gui_commands.cpp); Run() finds
// a command by its name, checks its number of arguments, finds the window
// it acts on and runs it.
//
//   [in TITLE] COMMAND ...  acts on the dialog TITLE (waited for), else on
//                           the main window:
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
//   box              waits for a message box; its text
//   boxinfo          the box's icon (1 shown, 0 none) and buttons:
//                    "icon=1 buttons=OK|Cancel"
//   answer ID        answers the message box with button ID
//   file TITLE PATH  waits for file dialog TITLE, enters PATH, OK
//   cancel TITLE     waits for the window TITLE and cancels it
//   wait TITLE       waits until a window TITLE shows
//   absent TITLE MS  1 when no window TITLE shows within MS
//   shown TITLE      the handle of the window TITLE showing now, 0 when
//                    none
//   values KEY       the values of registry key KEY: NAME TYPE DATA a line,
//                    separated by tabs (see gui_registry.h)
//   setvalue KEY NAME TYPE DATA   sets a value
//   deletevalue KEY NAME          deletes a value
//   deletevalues KEY              deletes every value of KEY
//
// A wait gives up after 15 s. What starts something in the program that
// may hold its window thread (a click, a choice, a menu command, an answer,
// OK in a file dialog, close) is posted, never sent: the command returns
// whatever the program then does. answer, file and cancel return once the
// box or dialog they closed has gone (it goes before the program does what
// was asked), so that the next command never finds it.
#pragma once

#include <string>
#include <vector>

#include "gui_reply.h"

namespace gui {

using Words = std::vector<std::string>;

// Runs the command of words (its name first) and puts what it read, or why
// it failed, in reply.
void Run(const Words& words, Reply& reply);

// False for a command that looks at no window (the registry's): it needs
// no thread on the program's desktop, and runs before the program starts.
bool OnDesktop(const Words& words);

}  // namespace gui
