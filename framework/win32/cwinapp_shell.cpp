// The application's part in documents and commands: the command line and
// its shell command, the document template, the save-changes prompt on
// exit, the File Open and Exit commands, and the wait cursor.
#include <stdlib.h>

#include "framework/win32/csingledoctemplate.h"
#include "framework/win32/cwinapp.h"

void CWinApp::AddDocTemplate(CSingleDocTemplate* docTemplate) {
  m_docTemplate.reset(docTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
  for (int i = 1; i < __argc; ++i) {
    const char* argument = __argv[i];
    if (argument[0] == '/' || argument[0] == '-') continue;
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) continue;
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = argument;
  }
}

BOOL CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
  if (m_docTemplate == nullptr) return FALSE;
  const char* path = info.m_nShellCommand == CCommandLineInfo::FileOpen
                         ? info.m_strFileName.c_str()
                         : nullptr;
  return m_docTemplate->OpenDocumentFile(path) != nullptr;
}

bool CWinApp::SaveAllModified() {
  return m_docTemplate == nullptr || m_docTemplate->SaveModified();
}

bool CWinApp::OnCmdMsg(UINT id) {
  if (id != ID_APP_EXIT) return false;
  OnAppExit();
  return true;
}

void CWinApp::OnFileOpen() {
  if (m_docTemplate != nullptr) m_docTemplate->OnFileOpen();
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::DoWaitCursor(int code) {
  m_nWaitCursorCount += code;
  if (m_nWaitCursorCount < 0) m_nWaitCursorCount = 0;
  if (m_nWaitCursorCount > 0) {
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // The cursor from before the first wait is the one to come back.
    if (code > 0 && m_nWaitCursorCount == code)
      m_hcurWaitCursorRestore = previous;
  } else if (code < 0) {
    SetCursor(m_hcurWaitCursorRestore != nullptr
                  ? m_hcurWaitCursorRestore
                  : LoadCursorA(nullptr, IDC_ARROW));
  }
}
