// CFileDialog: the system's open and save dialogs. The filter is written
// "Text files (*.txt)|*.txt|All Files (*.*)|*.*||"; m_ofn may be changed
// (title, filter index) before DoModal.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>

#include "framework/win32/cwnd.h"

class CFileDialog {
 public:
  CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName,
              DWORD flags, const char* filter, CWnd* parent = nullptr);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // IDOK or IDCANCEL.
  INT_PTR DoModal();
  std::string GetPathName() const { return m_fileName; }

  OPENFILENAMEA m_ofn{};

 private:
  BOOL m_open;
  std::string m_filter;  // the pairs separated by NULs
  std::string m_defaultExt;
  char m_fileName[MAX_PATH] = {};
};
