// The message map: one static table per class of (message, notification
// code, control id) and the member function that handles it. OnWndMsg of
// the class walks its table first and its base class's after, and what no
// table takes goes to the system's default handling.
#pragma once

#include <windows.h>

#include <cstddef>

#include "framework/win32/cwnd.h"

template <class T>
struct MessageEntry {
  UINT message;           // WM_COMMAND for a control's notification
  UINT code;              // notification code, for WM_COMMAND
  UINT id;                // control or command id, for WM_COMMAND
  void (T::*onNotify)();  // for WM_COMMAND
  LRESULT (T::*onMessage)(WPARAM, LPARAM);  // for any other message
};

// A control's notification, e.g. ON_NOTIFY(CBN_SELCHANGE, IDC_PORT, ...).
template <class T>
constexpr MessageEntry<T> OnNotify(UINT code, UINT id, void (T::*handler)()) {
  return {WM_COMMAND, code, id, handler, nullptr};
}

// Any other message; the handler's result is the message's result.
template <class T>
constexpr MessageEntry<T> OnMessage(UINT message,
                                    LRESULT (T::*handler)(WPARAM, LPARAM)) {
  return {message, 0, 0, nullptr, handler};
}

// Runs the first entry that matches. False when none does, or when the
// handler called Default().
template <class T, size_t N>
bool WalkMessageMap(T& target, const MessageEntry<T> (&map)[N], UINT message,
                    WPARAM wParam, LPARAM lParam, LRESULT* result) {
  for (const MessageEntry<T>& entry : map) {
    if (entry.message != message) continue;
    if (message == WM_COMMAND &&
        (HIWORD(wParam) != entry.code || LOWORD(wParam) != entry.id))
      continue;
    target.m_leftToDefault = false;
    if (entry.onNotify != nullptr) {
      (target.*entry.onNotify)();
      *result = 0;
    } else {
      *result = (target.*entry.onMessage)(wParam, lParam);
    }
    const bool handled = !target.m_leftToDefault;
    target.m_leftToDefault = false;
    return handled;
  }
  return false;
}
