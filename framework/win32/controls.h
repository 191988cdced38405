// The standard controls as light wrappers around their window handle: each
// method is one message to the control. DDX_Control gives them the handle.
#pragma once

#include <windows.h>

#include <string>

#include "framework/win32/cwnd.h"

class CComboBox : public CWnd {
 public:
  int AddString(const char* text) const {
    return static_cast<int>(
        SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  }
  void ResetContent() const { SendMessage(CB_RESETCONTENT); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int SetCurSel(int index) const {
    return static_cast<int>(SendMessage(CB_SETCURSEL, index));
  }
  // The text of entry index; false when the list has no such entry.
  bool GetLBText(int index, std::string& text) const;
};

class CEdit : public CWnd {
 public:
  void GetSel(int& start, int& end) const {
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s),
                reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
  }
  void SetSel(int start, int end) const { SendMessage(EM_SETSEL, start, end); }
  void ScrollCaret() const { SendMessage(EM_SCROLLCARET); }
  void ReplaceSel(const char* text, BOOL canUndo = FALSE) const {
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
  }
  void SetLimitText(UINT limit) const { SendMessage(EM_LIMITTEXT, limit); }
};

class CButton : public CWnd {};

class CStatic : public CWnd {
 public:
  HBITMAP SetBitmap(HBITMAP bitmap) const {
    return reinterpret_cast<HBITMAP>(SendMessage(
        STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  }
};
