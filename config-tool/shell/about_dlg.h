// CConfigAboutDlg: the About box, opened by the About command; it closes
// with OK.
#pragma once

#include "framework/win32/cdialog.h"

class CConfigAboutDlg : public CDialog {
 public:
  CConfigAboutDlg();

 protected:
  void DoDataExchange(CDataExchange*) override {}
};
