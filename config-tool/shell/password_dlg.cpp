/*
 * Runs the password dialog for the link's prompt. The text entered last is filled in, the edit box
 * is capped at kMaxPassword characters, and the answer is written back only on OK.
 */
#include "config-tool/shell/password_dlg.h"

#include "config-tool/shell/resource.h"
#include "framework/win32/controls.h"
#include "framework/win32/cwinapp.h"

CPasswordDlg::CPasswordDlg(CWnd* parent) : CDialog(IDD_PASSWORD, parent) {}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_PASSWORD, password, kMaxPassword);
}

BOOL CPasswordDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  CEdit box;
  box.Attach(GetDlgItem(IDC_PASSWORD));
  box.SetLimitText(kMaxPassword);
  // The beep draws the user's attention as the dialog opens in the middle of a transfer.
  MessageBeep(MB_ICONEXCLAMATION);
  return result;
}

bool DialogPasswordPrompt::AskPassword(std::string& entered) {
  CPasswordDlg dialog;
  dialog.password = entered;
  const bool ok = dialog.DoModal() == IDOK;
  if (ok) entered = dialog.password;
  // This brings back the transfer's wait cursor after the dialog, whether it closed with OK or
  // Cancel.
  AfxGetApp()->DoWaitCursor(0);
  return ok;
}
