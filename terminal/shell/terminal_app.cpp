#include "terminal/shell/terminal_app.h"

#include "terminal/shell/terminal_dlg.h"

CTerminalApp theApp;

BOOL CTerminalApp::InitInstance() {
  // The key is shared with the configuration tool; the terminal keeps no
  // settings under it.
  SetRegistryKey("TALVERN");
  CTerminalDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  // No message loop: the program ends with its window.
  return FALSE;
}
