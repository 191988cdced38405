// CWnd: a window known by its handle. It does not own the window: a
// dialog's controls and the dialog itself are destroyed by the system, and
// the object only lends them C++ methods, each one message or one call.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

template <class T>
struct MessageEntry;

class CWnd {
 public:
  CWnd() = default;
  explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}
  virtual ~CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  void Attach(HWND hWnd) { m_hWnd = hWnd; }

  LRESULT SendMessage(UINT message, WPARAM wParam = 0,
                      LPARAM lParam = 0) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  void SetWindowText(const char* text) const { ::SetWindowTextA(m_hWnd, text); }
  std::string GetWindowText() const;
  HICON SetIcon(HICON icon, BOOL bigIcon) const;
  HMENU GetSystemMenu(BOOL revert) const {
    return ::GetSystemMenu(m_hWnd, revert);
  }
  BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }

  // A message on its way from the message loop to its window: true when
  // the window took it here (a dialog's keyboard navigation, say).
  virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }

  // The messages the class handles itself. False leaves the message to the
  // system's default handling; *result is what the message returns.
  virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT* result);

  HWND m_hWnd = nullptr;

 protected:
  // Called by a handler of the message map: the message goes on to the
  // default handling after the handler returns.
  void Default() { m_leftToDefault = true; }

  // Set by Default while a handler runs; the message map reads and clears it.
  bool m_leftToDefault = false;

  template <class T, size_t N>
  friend bool WalkMessageMap(T&, const MessageEntry<T> (&)[N], UINT, WPARAM,
                             LPARAM, LRESULT*);
};
