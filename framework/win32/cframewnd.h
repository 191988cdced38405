// CFrameWnd: the main window of a document program, made from one
// resource id (menu and icon; its title comes from the document template).
// It holds the form view in its client area and is the middle stop of
// command routing: a command (a menu item, or a button of the form) goes
// to the active view, then the view's document, then the frame, then the
// application. Closing it first offers to save a modified document.
#pragma once

#include <windows.h>

#include <string>

#include "framework/win32/cwnd.h"

// A frame style of the framework (in the bits a window class may use for
// its own purposes): the document's name goes into the window title.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000L;

class CDocument;
class CFormView;

class CFrameWnd : public CWnd {
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // Creates the (hidden) window with menu and icon resourceId and the
  // title; PreCreateWindow may change the style first. WM_CREATE reaches
  // the message map.
  BOOL LoadFrame(UINT resourceId, const std::string& title);

  void SetActiveView(CFormView* view) { m_pViewActive = view; }
  CDocument* GetActiveDocument() const;

  // The view fills the client area.
  void RecalcLayout();
  // The title: the template's title, and with FWS_ADDTOTITLE the
  // document's before it.
  void OnUpdateFrameTitle();

  // Routes command id: view, document, frame, application.
  bool OnCmdMsg(UINT id);

  BOOL PreTranslateMessage(MSG* msg) override;
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT* result) override;

 protected:
  // The default style: an overlapped window that can be resized and
  // maximised, with the document's name in its title.
  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
  // The base's creation step: 0 to go on, -1 to fail the creation.
  int OnCreate(CREATESTRUCTA* cs);
  // The frame's own commands (none here).
  virtual bool OnFrameCommand(UINT) { return false; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam,
                                     LPARAM lParam);
  static const char* RegisterFrameClass(UINT iconId);

  CFormView* m_pViewActive = nullptr;
  std::string m_strTitle;
  bool m_addToTitle = false;
};
