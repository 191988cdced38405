// CPasswordDlg: asks for the tester's configuration password when the
// tester refuses the one offered; DialogPasswordPrompt is how the link
// asks for it.
#pragma once

#include <string>

#include "config-tool/link/password_prompt.h"
#include "framework/win32/cdialog.h"

class CPasswordDlg : public CDialog {
 public:
  static constexpr size_t kMaxPassword = 10;

  explicit CPasswordDlg(CWnd* parent = nullptr);

  std::string password;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};

// Shows the dialog with the text entered last in this session attempt;
// the wait cursor of the transfer comes back once it is gone.
class DialogPasswordPrompt : public krp::PasswordPrompt {
 public:
  bool AskPassword(std::string& entered) override;
};
