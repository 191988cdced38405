/*
 * Creates a form view as a modeless dialog that is a child of its frame, and binds the dialog
 * window to the object through DWLP_USER so FormProc can pass each message to the view's message
 * map. Clicks the map leaves unhandled go on to the frame's command routing. Keyboard input
 * reaches the form's controls through PreTranslateMessage. The binding is undone at WM_NCDESTROY,
 * or earlier by the destructor.
 */
#include "framework/win32/cformview.h"

#include <algorithm>

#include "framework/win32/cframewnd.h"
#include "framework/win32/cwinapp.h"
#include "framework/win32/dlg_init.h"

CFormView::~CFormView() {
  if (m_hWnd != nullptr) {
    // Unbinding first means the messages DestroyWindow sends find no view and are not dispatched
    // into an object whose destructor is running.
    SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
    DestroyWindow(m_hWnd);
  }
}

BOOL CFormView::Create(CFrameWnd* parent) {
  // Set before creation, because messages sent during CreateDialogParamA may already forward
  // clicks to the frame.
  m_pParentFrame = parent;
  HWND hWnd = CreateDialogParamA(AfxGetResourceHandle(),
                                 MAKEINTRESOURCEA(m_templateId),
                                 parent->GetSafeHwnd(), FormProc,
                                 reinterpret_cast<LPARAM>(this));
  if (hWnd == nullptr) return FALSE;
  RECT rect;
  ::GetWindowRect(hWnd, &rect);
  // The template's size in pixels, read from the new window before any resize; ResizeParentToFit
  // sizes the frame to it.
  m_sizeTotal = {rect.right - rect.left, rect.bottom - rect.top};
  ::ShowWindow(hWnd, SW_SHOW);
  return TRUE;
}

void CFormView::OnInitialUpdate() { UpdateData(FALSE); }

BOOL CFormView::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate != FALSE);
  DoDataExchange(&dx);
  return TRUE;
}

void CFormView::ResizeParentToFit(BOOL shrinkOnly) {
  if (m_pParentFrame == nullptr) return;
  HWND frame = m_pParentFrame->GetSafeHwnd();
  RECT client, window;
  ::GetClientRect(frame, &client);
  ::GetWindowRect(frame, &window);
  const int formWidth = m_sizeTotal.cx;
  const int formHeight = m_sizeTotal.cy;
  // The client rectangle starts at 0,0, so right and bottom are its width and height. Example: a
  // window of 816 by 600, a client area of 800 by 541 and a form of 400 by 300 give a frame of 416
  // by 359. With shrinkOnly and a client area only 300 wide, the width stays 300 and the window
  // becomes 316 wide.
  const int width = shrinkOnly ? std::min<int>(client.right, formWidth)
                               : formWidth;
  const int height = shrinkOnly ? std::min<int>(client.bottom, formHeight)
                                : formHeight;
  ::SetWindowPos(frame, nullptr, 0, 0,
                 window.right - window.left + width - client.right,
                 window.bottom - window.top + height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pParentFrame->RecalcLayout();
}

bool CFormView::OnCmdMsg(UINT id) {
  LRESULT result = 0;
  // Code 0 in the high word makes the map treat id as a menu command.
  return OnWndMsg(WM_COMMAND, MAKEWPARAM(id, 0), 0, &result);
}

BOOL CFormView::PreTranslateMessage(MSG* msg) {
  // Tab and the arrow keys move between the form's controls.
  if (m_hWnd == nullptr || msg->message < WM_KEYFIRST ||
      msg->message > WM_KEYLAST)
    return FALSE;
  // Keys meant for other windows are left to the normal message loop.
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  return ::IsDialogMessageA(m_hWnd, msg);
}

INT_PTR CALLBACK CFormView::FormProc(HWND hWnd, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* view = reinterpret_cast<CFormView*>(lParam);
    SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
    view->m_hWnd = hWnd;
    ExecuteDlgInit(hWnd, view->m_templateId);
    // FALSE tells the dialog manager not to set the focus itself.
    return FALSE;
  }
  auto* view = reinterpret_cast<CFormView*>(GetWindowLongPtrA(hWnd, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG, or after the binding is cleared, find no view and
  // get the default handling.
  if (view == nullptr) return FALSE;
  if (message == WM_NCDESTROY) {
    view->m_hWnd = nullptr;
    SetWindowLongPtrA(hWnd, DWLP_USER, 0);
    return FALSE;
  }
  return view->Dispatch(message, wParam, lParam);
}

INT_PTR CFormView::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A handled message's result goes through DWLP_MSGRESULT, because a dialog procedure's return
  // value only says whether it handled the message.
  if (OnWndMsg(message, wParam, lParam, &result)) {
    SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
    return TRUE;
  }
  // A click the form does not handle itself is a command for the frame.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
      m_pParentFrame != nullptr)
    return m_pParentFrame->OnCmdMsg(LOWORD(wParam)) ? TRUE : FALSE;
  return FALSE;
}
