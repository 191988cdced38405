// CTerminalDlg: Mirandex's one window. It owns the open port with its
// receive and download threads (a TerminalSession), the screen image as
// shown with its bitmap, and the file being downloaded. The receive thread
// reaches the window only by posting WM_RX_NOTIFY.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/win32/cdialog.h"
#include "framework/win32/controls.h"
#include "framework/win32/gdi_objects.h"
#include "framework/win32/message_map.h"
#include "terminal/image_hand_over.h"
#include "terminal/screen_image.h"
#include "terminal/terminal_line.h"
#include "terminal/terminal_session.h"

// Posted by the receive thread: wParam is the tag of the port that was
// read, the upper half of lParam says what happened.
inline constexpr UINT WM_RX_NOTIFY = WM_USER + 255;
inline constexpr WORD RX_TAG_CHAR = 0x1234;   // low byte: the character
inline constexpr WORD RX_TAG_IMAGE = 0x1235;  // the image is complete

class CTerminalDlg : public CDialog {
 public:
  explicit CTerminalDlg(CWnd* parent = nullptr);

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT* result) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  BOOL OnInitDialog() override;

 private:
  // terminal_dlg.cpp: the window and its modes.
  void FillPortAndBaudLists();
  void OnSelchangeMode();
  void OnActionButton();
  LRESULT OnSysCommand(WPARAM id, LPARAM lParam);
  LRESULT OnPaint(WPARAM, LPARAM);
  LRESULT OnQueryDragIcon(WPARAM, LPARAM);
  void ShowForMode(int selection);
  void CreatePaneFont();

  // terminal_dlg_port.cpp: the port, its settings and the notifications.
  void OnSelchangePort();
  void OnSelchangeBaud();
  void ApplyModeToPort();
  void ClosePort();
  bool OpenSelectedPort(const std::string& portName);
  LRESULT OnRxNotify(WPARAM wParam, LPARAM lParam);
  void PutReceivedChar(uint8_t c);

  // terminal_dlg_image.cpp: the screen image.
  void ShowImage();
  void OnSelchangeInvert();
  LRESULT OnCtlColor(WPARAM hdc, LPARAM control);
  void SaveBitmap();
  void CopyAndRepaint();

  // terminal_dlg_download.cpp: the download.
  void StartDownload();

  static const MessageEntry<CTerminalDlg> kMessageMap[];

  CComboBox m_invertCombo;
  CStatic m_imageStatic;
  CEdit m_textPane;
  CComboBox m_portCombo;
  CComboBox m_modeCombo;
  CComboBox m_baudCombo;
  CButton m_actionButton;

  // The last complete image, copied on the receive thread; declared before
  // the session so that it outlives the session's threads.
  terminal::ImageHandOver m_arrivedImage;
  terminal::TerminalSession m_session;
  // Names the open port in the notifications of its receive thread; a new
  // number at every open, so that notifications still queued from a port
  // closed since are known and dropped.
  WPARAM m_portTag = 0;

  terminal::ScreenImage m_image{};
  CBitmap m_bitmap;
  CFont m_font;
  HICON m_hIcon;

  terminal::TerminalMode m_mode = terminal::TerminalMode::SoftwareUpdate;
  uint16_t m_portIndex = 0;
  uint16_t m_baudIndex = terminal::kDefaultBaudIndex;
  uint16_t m_inverted = 0;
  DWORD m_downloadFilterIndex = 0;
  DWORD m_bitmapFilterIndex = 0;
  std::string m_downloadPath;
  std::string m_bitmapPath;
};
