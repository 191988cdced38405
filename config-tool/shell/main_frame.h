// CMainFrame: Orvantis's main window, holding the form and the menu bar
// (Exit, About). It cannot be resized or maximised, and its title stays
// "Orvantis" whatever document is loaded.
#pragma once

#include "framework/win32/cframewnd.h"
#include "framework/win32/message_map.h"

class CMainFrame : public CFrameWnd {
 public:
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT* result) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

 private:
  static const MessageEntry<CMainFrame> kMessageMap[];
  LRESULT OnCreate(WPARAM, LPARAM createStruct);
};
