// The text pane as the tester's terminal: a line feed is dropped (a
// carriage return already gives the line break), backspace moves the caret
// left without deleting, and every other character overwrites the one
// under the caret, 0x00 leaving nothing in its place.
#include "terminal/shell/terminal_dlg.h"

namespace {

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kCarriageReturn = 0x0D;

}  // namespace

void CTerminalDlg::PutReceivedChar(uint8_t c) {
  if (c == kLineFeed) return;
  int start = 0, end = 0;
  m_textPane.GetSel(start, end);
  if (c == kBackspace) {
    if (start > 0) --start;
    m_textPane.SetSel(start, start);
    m_textPane.ScrollCaret();
    return;
  }
  // Bytes from 0x80 up are shown as they come, in the pane's ANSI code
  // page: the tester's own character set is unknown, and dropping them
  // would hide that they arrived.
  char replacement[3] = {static_cast<char>(c), 0, 0};
  if (c == kCarriageReturn) replacement[1] = '\n';
  m_textPane.SetSel(start, start + 1);
  m_textPane.ScrollCaret();
  m_textPane.ReplaceSel(replacement, FALSE);
}
