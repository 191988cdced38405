/*
 * Holds the CWnd methods that need more than one call: reading a window's text into a string,
 * setting its icon through WM_SETICON, and the base message handler, which takes no message.
 */
#include "framework/win32/cwnd.h"

std::string CWnd::GetWindowText() const {
  const int length = ::GetWindowTextLengthA(m_hWnd);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = ::GetWindowTextA(m_hWnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) const {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON,
                                             bigIcon ? ICON_BIG : ICON_SMALL,
                                             reinterpret_cast<LPARAM>(icon)));
}

bool CWnd::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) { return false; }
