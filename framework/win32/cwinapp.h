// CWinApp: the one application object. WinMain (winmain.cpp) calls
// InitInstance, runs the message loop when it returns true, and ends the
// program with ExitInstance's result.
#pragma once

#include <windows.h>

#include <string>

#include "framework/win32/cwnd.h"

// The string of the application's title in the string table.
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return FALSE; }
  virtual int Run();
  virtual int ExitInstance() { return 0; }

  // The settings key: HKEY_CURRENT_USER\Software\<key>\<title>.
  void SetRegistryKey(const char* key) { m_registryKey = key; }
  const std::string& registryKey() const { return m_registryKey; }

  HICON LoadIcon(UINT id) const;

  // Called by WinMain before InitInstance: the module, and the title from
  // the string table or else the program file's name without ".exe".
  void Start(HINSTANCE instance);

  HINSTANCE m_hInstance = nullptr;
  std::string m_title;
  CWnd* m_pMainWnd = nullptr;

 private:
  std::string m_registryKey;
  int m_exitCode = 0;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetResourceHandle();
const char* AfxGetAppName();

// A message box owned by the main window, with the application's title as
// its caption.
int AfxMessageBox(const char* text, UINT type = MB_OK);
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
