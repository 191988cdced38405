// CFormView: a view made of a dialog template, shown as a child window
// that fills its frame. Its controls exchange data with the view's members
// through DoDataExchange; UpdateAllViews of the document reaches it as
// OnUpdate. Notifications its message map does not take, and every button
// click, go on to the frame's command routing.
#pragma once

#include <windows.h>

#include "framework/cview.h"
#include "framework/win32/cwnd.h"
#include "framework/win32/ddx.h"

class CFrameWnd;

class CFormView : public CView, public CWnd {
 public:
  explicit CFormView(UINT templateId) : m_templateId(templateId) {}
  ~CFormView() override;

  // Creates the form in parent's client area.
  BOOL Create(CFrameWnd* parent);

  // When the view is first attached to its document and after each open:
  // a data exchange towards the controls.
  virtual void OnInitialUpdate();
  // Members to controls (false) or controls to members (true).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Makes the frame's client area the size of the form; shrinkOnly: only
  // where the frame is larger, never larger.
  void ResizeParentToFit(BOOL shrinkOnly = TRUE);
  CFrameWnd* GetParentFrame() const { return m_pParentFrame; }

  // The view's own command handlers (its message map, code 0); false when
  // it has none for id.
  bool OnCmdMsg(UINT id);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  virtual void DoDataExchange(CDataExchange*) {}

 private:
  static INT_PTR CALLBACK FormProc(HWND hWnd, UINT message, WPARAM wParam,
                                   LPARAM lParam);
  INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  UINT m_templateId;
  CFrameWnd* m_pParentFrame = nullptr;
  // The form's size as its template gives it, in pixels.
  SIZE m_sizeTotal{};
};
