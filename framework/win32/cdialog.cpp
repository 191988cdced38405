#include "framework/win32/cdialog.h"

#include <algorithm>

#include "framework/win32/cwinapp.h"
#include "framework/win32/dlg_init.h"

namespace {

// The messages whose result a dialog procedure returns itself instead of
// through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
         message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
         message == WM_CHARTOITEM || message == WM_QUERYDRAGICON ||
         message == WM_INITDIALOG;
}

}  // namespace

INT_PTR CDialog::DoModal() {
  HWND owner = OwnerWindow();
  m_endModal = false;
  m_modalResult = -1;
  HWND hWnd =
      CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_templateId),
                         owner, DialogProc, reinterpret_cast<LPARAM>(this));
  if (hWnd == nullptr) return -1;
  // The owner takes no input while its modal dialog runs.
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  // A dialog of another window opens in the middle of it.
  if (owner != nullptr && m_hWnd != nullptr) CenterOver(owner);
  // A modal dialog shows whether or not its template says WS_VISIBLE.
  if (m_hWnd != nullptr && !m_endModal) ShowWindow(SW_SHOWNORMAL);
  RunModalLoop();
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (owner != nullptr) SetActiveWindow(owner);
  if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
  return m_modalResult;
}

void CDialog::CenterOver(HWND owner) const {
  RECT over, own, work;
  ::GetWindowRect(owner, &over);
  ::GetWindowRect(m_hWnd, &own);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  int x = (over.left + over.right - width) / 2;
  int y = (over.top + over.bottom - height) / 2;
  // Wholly on the screen, the top left corner first.
  x = std::max<int>(work.left, std::min<int>(x, work.right - width));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  SetWindowPos(m_hWnd, nullptr, x, y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialog::EndDialog(int result) {
  m_modalResult = result;
  m_endModal = true;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate != FALSE);
  DoDataExchange(&dx);
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

bool CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
  if (LOWORD(wParam) == IDOK) {
    OnOK();
  } else if (LOWORD(wParam) == IDCANCEL) {
    OnCancel();
  } else {
    return false;
  }
  *result = 0;
  return true;
}

// The parent given, else the program's main window (unless that is this
// dialog), as the framework makes the main window the owner of its dialogs.
HWND CDialog::OwnerWindow() const {
  if (m_pParentWnd != nullptr) return m_pParentWnd->GetSafeHwnd();
  CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_pMainWnd == nullptr || app->m_pMainWnd == this)
    return nullptr;
  return app->m_pMainWnd->GetSafeHwnd();
}

void CDialog::RunModalLoop() {
  MSG msg;
  while (!m_endModal) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // WM_QUIT belongs to the outer loop.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsDialogMessageA(m_hWnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
    dialog->m_hWnd = hWnd;
    ExecuteDlgInit(hWnd, dialog->m_templateId);
    return dialog->OnInitDialog();
  }
  auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(hWnd, DWLP_USER));
  if (dialog == nullptr) return FALSE;
  if (message == WM_NCDESTROY) {
    dialog->m_hWnd = nullptr;
    SetWindowLongPtrA(hWnd, DWLP_USER, 0);
    dialog->PostNcDestroy();
    return FALSE;
  }
  return dialog->Dispatch(message, wParam, lParam);
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) return FALSE;
  if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
  SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}
