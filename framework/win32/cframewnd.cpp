/*
 * Makes the top-level frame window. It registers its window class once, creates the window with
 * the object as creation data, and binds the handle in GWLP_USERDATA from WM_NCCREATE to
 * WM_NCDESTROY so WindowProc can call OnWndMsg. Menu commands go through OnCmdMsg to the view, the
 * document, the frame and the application, in that order. The frame keeps the view filling its
 * client area on each resize, builds its title from the document's, asks to save on close, and
 * ends the message loop when the main window is destroyed.
 */
#include "framework/win32/cframewnd.h"

#include "framework/cdocument.h"
#include "framework/win32/cformview.h"
#include "framework/win32/cwinapp.h"

CFrameWnd::~CFrameWnd() {
  if (m_hWnd != nullptr) {
    // Unbinding first keeps the messages sent by DestroyWindow from reaching an object whose
    // destructor is running.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hWnd);
  }
}

const char* CFrameWnd::RegisterFrameClass(UINT iconId) {
  static const char* const kClassName = "AfxFrameWnd";
  WNDCLASSA wc{};
  // The class is registered once per resource module; a later frame reuses it, with the first
  // caller's icon.
  if (GetClassInfoA(AfxGetResourceHandle(), kClassName, &wc)) return kClassName;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = AfxGetResourceHandle();
  wc.hIcon = AfxGetApp()->LoadIcon(iconId);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A system colour index plus one, which is how a window class takes a system colour as its
  // background.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  return RegisterClassA(&wc) != 0 ? kClassName : nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, const std::string& title) {
  const char* className = RegisterFrameClass(resourceId);
  if (className == nullptr) return FALSE;
  // Kept in the member because cs.lpszName points into it and OnUpdateFrameTitle builds on it.
  m_strTitle = title;
  CREATESTRUCTA cs{};
  cs.lpszClass = className;
  cs.lpszName = m_strTitle.c_str();
  cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
  cs.hInstance = AfxGetResourceHandle();
  cs.hMenu = LoadMenuA(cs.hInstance, MAKEINTRESOURCEA(resourceId));
  if (!PreCreateWindow(cs)) return FALSE;
  // The frame's own style bits mean nothing to the system.
  m_addToTitle = (cs.style & FWS_ADDTOTITLE) != 0;
  const DWORD style = cs.style & ~FWS_ADDTOTITLE;
  // this goes in as the creation data that WindowProc reads at WM_NCCREATE to bind the handle.
  HWND hWnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, style,
                              cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent,
                              cs.hMenu, cs.hInstance, this);
  return hWnd != nullptr;
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout() {
  if (m_pViewActive == nullptr || m_pViewActive->GetSafeHwnd() == nullptr)
    return;
  RECT client;
  GetClientRect(&client);
  MoveWindow(m_pViewActive->GetSafeHwnd(), 0, 0, client.right, client.bottom,
             TRUE);
}

void CFrameWnd::OnUpdateFrameTitle() {
  std::string title = m_strTitle;
  if (m_addToTitle) {
    // A template title "Editor" and a document "Untitled" give "Untitled - Editor".
    if (CDocument* doc = GetActiveDocument(); doc != nullptr)
      title = doc->GetTitle() + " - " + m_strTitle;
  }
  if (GetWindowText() != title) SetWindowText(title.c_str());
}

bool CFrameWnd::OnCmdMsg(UINT id) {
  // The first stop that takes id ends the routing; the result is false when none does.
  if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(id)) return true;
  if (CDocument* doc = GetActiveDocument(); doc != nullptr && doc->OnCmdMsg(id))
    return true;
  if (OnFrameCommand(id)) return true;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  return m_pViewActive != nullptr && m_pViewActive->PreTranslateMessage(msg);
}

int CFrameWnd::OnCreate(CREATESTRUCTA*) { return 0; }

bool CFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* result) {
  switch (message) {
    case WM_CREATE:
      *result = OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam));
      return true;
    case WM_COMMAND:
      // Menu items and the form's buttons: code 0. Notifications other
      // than a click stay with the control's own window.
      if (HIWORD(wParam) != 0) return false;
      *result = 0;
      // The result is 0 whatever the routing gives. A false from OnCmdMsg leaves the message to
      // DefWindowProcA, as happens with accelerator commands (code 1).
      return OnCmdMsg(LOWORD(wParam));
    case WM_SETCURSOR:
      // While a wait cursor is up, it is set again on each WM_SETCURSOR, and TRUE tells the system
      // the cursor is already set.
      if (!AfxGetApp()->WaitCursorShown()) return false;
      AfxGetApp()->DoWaitCursor(0);
      *result = TRUE;
      return true;
    case WM_CLOSE:
      *result = 0;
      // The message counts as handled either way, so DefWindowProcA never destroys the window
      // itself; the window goes only when SaveAllModified allows it.
      if (AfxGetApp()->SaveAllModified()) DestroyWindow(m_hWnd);
      return true;
    case WM_SIZE:
      RecalcLayout();
      // false lets DefWindowProcA see WM_SIZE as well.
      return false;
    case WM_DESTROY:
      // A frame that is not the main window is destroyed without quitting the message loop.
      if (AfxGetApp()->m_pMainWnd == this) PostQuitMessage(0);
      return false;
    default:
      return false;
  }
}

LRESULT CALLBACK CFrameWnd::WindowProc(HWND hWnd, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
  // Messages that arrive before WM_NCCREATE find no object and go to DefWindowProcA.
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* frame = static_cast<CFrameWnd*>(cs->lpCreateParams);
    frame->m_hWnd = hWnd;
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
  }
  auto* frame =
      reinterpret_cast<CFrameWnd*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
  if (frame == nullptr) return DefWindowProcA(hWnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Clearing m_hWnd here lets the destructor skip DestroyWindow for a window that is already
    // gone.
    frame->m_hWnd = nullptr;
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    return DefWindowProcA(hWnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (frame->OnWndMsg(message, wParam, lParam, &result)) return result;
  return DefWindowProcA(hWnd, message, wParam, lParam);
}
