/*
 * The terminal's main dialog. The message map routes messages and notifications to handlers.
 * OnInitDialog fills the lists, sets the pane font and shows the starting mode's controls over a
 * blank bitmap. The mode list switches both the visible controls and the port's mode, and the
 * action button saves a bitmap or starts a download. PostNcDestroy closes the port.
 */
#include "terminal/shell/terminal_dlg.h"

#include <cstdio>

#include "framework/win32/cwinapp.h"
#include "terminal/shell/about_dlg.h"
#include "terminal/shell/port_list.h"
#include "terminal/shell/resource.h"

using terminal::TerminalMode;

const MessageEntry<CTerminalDlg> CTerminalDlg::kMessageMap[] = {
    OnMessage(WM_SYSCOMMAND, &CTerminalDlg::OnSysCommand),
    OnMessage(WM_PAINT, &CTerminalDlg::OnPaint),
    OnMessage(WM_QUERYDRAGICON, &CTerminalDlg::OnQueryDragIcon),
    OnNotify(CBN_SELCHANGE, IDC_PORT, &CTerminalDlg::OnSelchangePort),
    OnNotify(CBN_SELCHANGE, IDC_BAUD, &CTerminalDlg::OnSelchangeBaud),
    OnNotify(BN_CLICKED, IDC_ACTION, &CTerminalDlg::OnActionButton),
    OnNotify(CBN_SELCHANGE, IDC_MODE, &CTerminalDlg::OnSelchangeMode),
    OnNotify(CBN_SELCHANGE, IDC_INVERT, &CTerminalDlg::OnSelchangeInvert),
    OnMessage(WM_CTLCOLORSTATIC, &CTerminalDlg::OnCtlColor),
    OnMessage(WM_RX_NOTIFY, &CTerminalDlg::OnRxNotify),
};

CTerminalDlg::CTerminalDlg(CWnd* parent)
    : CDialog(IDD_TERMINAL, parent),
      m_session(terminal::CreateTerminalPort()),
      m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {}

bool CTerminalDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* result) {
  // The map is tried first; only a message it doesn't handle reaches CDialog's own handling.
  return WalkMessageMap(*this, kMessageMap, message, wParam, lParam, result) ||
         CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CTerminalDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_INVERT, m_invertCombo);
  DDX_Control(pDX, IDC_IMAGE, m_imageStatic);
  DDX_Control(pDX, IDC_TEXT, m_textPane);
  DDX_Control(pDX, IDC_PORT, m_portCombo);
  DDX_Control(pDX, IDC_MODE, m_modeCombo);
  DDX_Control(pDX, IDC_BAUD, m_baudCombo);
  DDX_Control(pDX, IDC_ACTION, m_actionButton);
}

void CTerminalDlg::PostNcDestroy() {
  ClosePort();
  CDialog::PostNcDestroy();
}

BOOL CTerminalDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (HMENU sysMenu = GetSystemMenu(FALSE); sysMenu != nullptr) {
    char about[128] = {};
    if (LoadStringA(AfxGetResourceHandle(), IDS_ABOUTBOX, about, sizeof about) >
        0) {
      AppendMenuA(sysMenu, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(sysMenu, MF_STRING, IDM_ABOUTBOX, about);
    }
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  FillPortAndBaudLists();
  CreatePaneFont();
  // The combo index is m_mode's value, which must match OnSelchangeMode's mapping of 0 to Software
  // Update Mode.
  m_modeCombo.SetCurSel(static_cast<int>(m_mode));
  // Called directly so the controls match the mode; since the selection equals m_mode, it returns
  // before touching the port.
  OnSelchangeMode();
  m_invertCombo.SetCurSel(m_inverted);
  // A zeroed image is all black, as a 0 bit is black.
  m_image.fill(0);
  // One plane, one bit per pixel: the 40-byte rows are already word-aligned as CreateBitmap needs,
  // so the image bytes go in as they stand.
  if (m_bitmap.CreateBitmap(terminal::kScreenWidth, terminal::kScreenHeight, 1,
                            1, m_image.data()))
    m_imageStatic.SetBitmap(m_bitmap);
  return TRUE;
}

void CTerminalDlg::FillPortAndBaudLists() {
  m_portCombo.AddString("<none>");
  for (const std::string& name : ListSerialPorts())
    m_portCombo.AddString(name.c_str());
  m_portCombo.SetCurSel(m_portIndex);
  for (size_t i = 0; terminal::BaudRates[i] != 0; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%d baud", terminal::BaudRates[i]);
    m_baudCombo.AddString(text);
    // The 57600 entry becomes the preselected rate; without one, m_baudIndex keeps its earlier
    // value.
    if (terminal::BaudRates[i] == 57600) m_baudIndex = static_cast<uint16_t>(i);
  }
  m_baudCombo.SetCurSel(m_baudIndex);
}

// A fixed-pitch face for the tester's text, whose lines line up in columns.
void CTerminalDlg::CreatePaneFont() {
  HFONT font =
      CreateFontA(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  FIXED_PITCH, "COURIER");
  if (!m_font.Attach(font)) return;
  // FALSE asks the pane not to redraw right away.
  m_textPane.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void CTerminalDlg::ShowForMode(int selection) {
  const int update = selection == 0 ? SW_SHOW : SW_HIDE;
  const int capture = selection == 0 ? SW_HIDE : SW_SHOW;
  m_baudCombo.ShowWindow(update);
  m_textPane.ShowWindow(update);
  m_imageStatic.ShowWindow(capture);
  m_invertCombo.ShowWindow(capture);
  m_actionButton.SetWindowText(selection == 0 ? "Download File..."
                                              : "Save Bitmap...");
}

void CTerminalDlg::OnSelchangeMode() {
  const int selection = m_modeCombo.GetCurSel();
  ShowForMode(selection);
  const auto mode = selection == 0 ? TerminalMode::SoftwareUpdate
                                   : TerminalMode::ScreenCapture;
  // Reselecting the current mode only refreshes the controls and leaves the port as it is.
  if (mode == m_mode) return;
  m_mode = mode;
  // The session stops a running download first.
  ApplyModeToPort();
}

void CTerminalDlg::OnActionButton() {
  if (m_mode == TerminalMode::ScreenCapture)
    SaveBitmap();
  else
    StartDownload();
}

LRESULT CTerminalDlg::OnSysCommand(WPARAM id, LPARAM) {
  // The system uses the low four bits of a WM_SYSCOMMAND id, so they are masked off before
  // comparing.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
  } else {
    Default();
  }
  return 0;
}

// Minimised, the window shows its icon in the middle of the client area.
LRESULT CTerminalDlg::OnPaint(WPARAM, LPARAM) {
  if (!IsIconic()) {
    Default();
    return 0;
  }
  CPaintDC dc(m_hWnd);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(HDC(dc)), 0);
  RECT client;
  GetClientRect(&client);
  // Centers the icon: a 100-wide client and a 32-wide icon give x = (100 - 32 + 1) / 2 = 34.
  const int x =
      (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y =
      (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, m_hIcon);
  return 0;
}

LRESULT CTerminalDlg::OnQueryDragIcon(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(m_hIcon);
}
