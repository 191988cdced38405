/*
 * Shapes the main frame. Before creation, PreCreateWindow strips the sizing border, the maximise
 * box and the document name in the title. WM_CREATE is routed through the frame's own map to the
 * base OnCreate.
 */
#include "config-tool/shell/main_frame.h"

const MessageEntry<CMainFrame> CMainFrame::kMessageMap[] = {
    OnMessage(WM_CREATE, &CMainFrame::OnCreate),
};

bool CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* result) {
  return WalkMessageMap(*this, kMessageMap, message, wParam, lParam, result) ||
         CFrameWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // No sizing border, no maximise box, no document name in the title.
  cs.style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX | FWS_ADDTOTITLE);
  return TRUE;
}

LRESULT CMainFrame::OnCreate(WPARAM, LPARAM createStruct) {
  // Returning -1 from WM_CREATE makes window creation fail, so the base class's failure is passed
  // on.
  if (CFrameWnd::OnCreate(reinterpret_cast<CREATESTRUCTA*>(createStruct)) == -1)
    return -1;
  return 0;
}
