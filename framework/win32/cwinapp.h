// CWinApp: the one application object. WinMain (winmain.cpp) calls
// InitInstance, runs the message loop when it returns true, and ends the
// program with ExitInstance's result.
//
// Beside the loop it keeps what the framework offers every program: the
// settings in the registry profile (HKEY_CURRENT_USER\Software\<key>\<the
// application's name>\<section>), the recent-file list, the command line
// and its shell command, the document template, the wait cursor, and the
// last stop of command routing (About, Exit).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/win32/cwnd.h"

// The string of the application's title in the string table.
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
// The framework's commands of the application.
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;

class CSingleDocTemplate;

// What the command line asks for: no argument gives a new document, a file
// name opens that file. Options ("/x", "-x") are not for this program and
// are passed over.
class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen };
  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
};

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return FALSE; }
  virtual int Run();
  virtual int ExitInstance() { return 0; }

  // Every current system draws dialog controls in three dimensions; the
  // call stays for the start-up's order and does nothing.
  BOOL Enable3dControls() { return TRUE; }

  // --- settings ---------------------------------------------------------
  // The settings key: HKEY_CURRENT_USER\Software\<key>\<title>.
  void SetRegistryKey(const char* key) { m_registryKey = key; }
  // Without a registry key every read gives its default and writes fail.
  std::string GetProfileString(const char* section, const char* entry,
                               const char* defaultValue = "") const;
  BOOL WriteProfileString(const char* section, const char* entry,
                          const char* value) const;
  int GetProfileInt(const char* section, const char* entry,
                    int defaultValue) const;
  // Reads the recent-file list ("Recent File List", File1 to FileN).
  void LoadStdProfileSettings(UINT maxRecentFiles = 4);
  // Puts path first in the recent-file list and stores the list.
  void AddToRecentFileList(const std::string& path);

  // --- documents and the command line ------------------------------------
  // The framework owns the template from here on.
  void AddDocTemplate(CSingleDocTemplate* docTemplate);
  CSingleDocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }
  void ParseCommandLine(CCommandLineInfo& info) const;
  // A new document, or the named file opened; false when that fails.
  BOOL ProcessShellCommand(const CCommandLineInfo& info);
  // The save-changes prompt for the open document; false: the user
  // cancelled, or the save failed.
  bool SaveAllModified();

  // --- commands ----------------------------------------------------------
  // The application's own commands, the last stop of command routing.
  virtual bool OnCmdMsg(UINT id);
  // The file dialog, the save-changes prompt, then the open.
  void OnFileOpen();
  // Closes the main window (which first offers to save).
  void OnAppExit();

  // --- wait cursor -------------------------------------------------------
  // 1 shows the wait cursor (counted), -1 takes one back, 0 shows it again
  // when it is due (after a dialog changed the cursor).
  void DoWaitCursor(int code);
  bool WaitCursorShown() const { return m_nWaitCursorCount > 0; }

  HICON LoadIcon(UINT id) const;

  // Called by WinMain before InitInstance: the module, and the title from
  // the string table or else the program file's name without ".exe".
  void Start(HINSTANCE instance);

  HINSTANCE m_hInstance = nullptr;
  std::string m_title;
  CWnd* m_pMainWnd = nullptr;

 private:
  HKEY OpenSectionKey(const char* section, bool create) const;

  std::string m_registryKey;
  std::unique_ptr<CSingleDocTemplate> m_docTemplate;
  UINT m_maxRecentFiles = 0;
  std::vector<std::string> m_recentFiles;
  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurWaitCursorRestore = nullptr;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetResourceHandle();
const char* AfxGetAppName();

// A message box owned by the main window, with the application's title as
// its caption.
int AfxMessageBox(const char* text, UINT type = MB_OK);
int AfxMessageBox(const std::string& text, UINT type = MB_OK);

// Shows the wait cursor for its lifetime.
class CWaitCursor {
 public:
  CWaitCursor() { AfxGetApp()->DoWaitCursor(1); }
  ~CWaitCursor() { AfxGetApp()->DoWaitCursor(-1); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
