// Data exchange between a dialog's controls and its members, one function
// per kind, called from DoDataExchange in both directions.
#pragma once

#include <cstddef>
#include <string>

#include "framework/win32/cwnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, bool saveAndValidate)
      : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

  // The handle of control id of the dialog.
  HWND PrepareCtrl(int id) const { return m_pDlgWnd->GetDlgItem(id); }

  CWnd* m_pDlgWnd;
  bool m_bSaveAndValidate;  // true: controls to members
};

// Gives control the handle of control id, once.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// The text of control id, at most maxLength characters: the control takes
// no more when shown, and a longer text is cut when saved.
void DDX_Text(CDataExchange* pDX, int id, std::string& value, size_t maxLength);
