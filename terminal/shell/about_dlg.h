// The about box, opened from the terminal's system menu.
#pragma once

#include "framework/win32/cdialog.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();

 protected:
  void DoDataExchange(CDataExchange*) override {}
};
