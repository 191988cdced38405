/*
 * Fills the system's OPENFILENAMEA record once, at construction, from buffers the object owns, so
 * DoModal only chooses the open or save call and maps its result to IDOK or IDCANCEL.
 */
#include "framework/win32/cfiledialog.h"

#include <cstring>

#include "framework/win32/cwinapp.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt,
                         const char* fileName, DWORD flags, const char* filter,
                         CWnd* parent)
    : m_open(openFileDialog),
      m_filter(filter != nullptr ? filter : ""),
      m_defaultExt(defaultExt != nullptr ? defaultExt : "") {
  // "A|*.a||" becomes "A\0*.a\0\0", and c_str adds one more NUL, which gives the NUL-separated
  // pairs the dialog reads.
  for (char& c : m_filter)
    if (c == '|') c = '\0';
  // The last byte stays zero from the member's initialiser, so a name that is too long is cut but
  // still ends.
  if (fileName != nullptr)
    std::strncpy(m_fileName, fileName, sizeof m_fileName - 1);
  HWND owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
  // With no parent window, the main window owns the dialog.
  if (owner == nullptr && AfxGetApp() != nullptr &&
      AfxGetApp()->m_pMainWnd != nullptr)
    owner = AfxGetApp()->m_pMainWnd->GetSafeHwnd();
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = owner;
  m_ofn.hInstance = AfxGetResourceHandle();
  m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
  m_ofn.lpstrFile = m_fileName;
  m_ofn.nMaxFile = sizeof m_fileName;
  m_ofn.lpstrDefExt = m_defaultExt.empty() ? nullptr : m_defaultExt.c_str();
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal() {
  const BOOL chosen =
      m_open ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
  // Zero, whether from a cancel or a failure, counts as IDCANCEL.
  return chosen ? IDOK : IDCANCEL;
}
