// CDialog: a dialog from a resource template, run modally with a message
// loop of its own. The template's initial combo-box lists (the RT_DLGINIT
// resource of the same id) are filled in before OnInitDialog.
#pragma once

#include <windows.h>

#include "framework/win32/cwnd.h"
#include "framework/win32/ddx.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr)
      : m_templateId(templateId), m_pParentWnd(parent) {}

  // Creates the window, runs it until EndDialog, and returns EndDialog's
  // result; -1 when the window can't be created.
  INT_PTR DoModal();
  void EndDialog(int result);

  // Members to controls (false) or controls to members (true).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT* result) override;

 protected:
  virtual void DoDataExchange(CDataExchange*) {}
  // Called once the window is gone (WM_NCDESTROY).
  virtual void PostNcDestroy() {}
  // Fills the controls from the members; true gives the focus to the first
  // control that takes it.
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel() { EndDialog(IDCANCEL); }

 private:
  static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam,
                                     LPARAM lParam);
  INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  HWND OwnerWindow() const;
  // Over the middle of owner, kept within the screen's work area.
  void CenterOver(HWND owner) const;
  void RunModalLoop();

  UINT m_templateId;
  CWnd* m_pParentWnd;
  bool m_endModal = false;
  int m_modalResult = -1;
};
