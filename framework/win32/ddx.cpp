/*
 * DDX_Control binds a control's handle only the first time; DDX_Text moves a string in the
 * direction the exchange asks, limiting typing when showing and cutting the text when saving.
 */
#include "framework/win32/ddx.h"

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (control.GetSafeHwnd() == nullptr) control.Attach(pDX->PrepareCtrl(id));
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value,
              size_t maxLength) {
  CWnd control(pDX->PrepareCtrl(id));
  if (pDX->m_bSaveAndValidate) {
    value = control.GetWindowText();
    if (value.size() > maxLength) value.resize(maxLength);
  } else {
    control.SendMessage(EM_LIMITTEXT, maxLength);
    control.SetWindowText(value.c_str());
  }
}
