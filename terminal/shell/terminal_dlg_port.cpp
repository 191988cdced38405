// The port of the terminal window: opening the chosen port, its rate and
// mode, closing it, and what the receive thread posts.
#include <string>

#include "framework/win32/cwinapp.h"
#include "terminal/port_setup.h"
#include "terminal/shell/terminal_dlg.h"

using terminal::TerminalMode;

namespace {

LPARAM RxNotice(WORD tag, uint8_t low) {
  return static_cast<LPARAM>((static_cast<DWORD>(tag) << 16) | low);
}

}  // namespace

void CTerminalDlg::OnSelchangePort() {
  const int selection = m_portCombo.GetCurSel();
  if (selection == m_portIndex) return;
  ClosePort();
  m_portIndex = static_cast<uint16_t>(selection);
  if (m_portIndex == 0) return;
  std::string name;
  if (!m_portCombo.GetLBText(selection, name)) name = "ERROR";
  if (OpenSelectedPort(name)) return;
  m_portIndex = 0;
  m_portCombo.SetCurSel(0);
}

bool CTerminalDlg::OpenSelectedPort(const std::string& portName) {
  const WPARAM tag = ++m_portTag;
  HWND window = m_hWnd;
  terminal::ReceiveSinks sinks;
  // On the receive thread: post, never send, so that it never waits for
  // the window.
  sinks.character = [window, tag](uint8_t c) {
    ::PostMessageA(window, WM_RX_NOTIFY, tag, RxNotice(RX_TAG_CHAR, c));
  };
  // The decoder goes on with the next image as soon as this returns: the
  // window is handed a copy of the finished one.
  sinks.imageComplete = [window, tag, this] {
    m_arrivedImage.Put(m_session.image());
    ::PostMessageA(window, WM_RX_NOTIFY, tag, RxNotice(RX_TAG_IMAGE, 0));
  };
  const std::string devicePath = terminal::TerminalDevicePath(portName);
  const uint32_t error = m_session.Open(
      devicePath, m_mode, terminal::BaudRates[m_baudIndex], std::move(sinks),
      [](const char* message, uint32_t) { AfxMessageBox(message); });
  if (error != 0) {
    AfxMessageBox(terminal::CantOpenText(devicePath));
    return false;
  }
  return true;
}

void CTerminalDlg::OnSelchangeBaud() {
  const int selection = m_baudCombo.GetCurSel();
  if (selection < 0 || selection == m_baudIndex) return;
  m_baudIndex = static_cast<uint16_t>(selection);
  if (m_portIndex == 0) return;
  // A refusal is shown by the session's problem report.
  m_session.ChangeBaud(terminal::BaudRates[m_baudIndex]);
}

void CTerminalDlg::ApplyModeToPort() {
  m_session.ChangeMode(m_mode, terminal::BaudRates[m_baudIndex]);
}

// Stops both threads (the session ends a pending read or write at once)
// and closes the port. Notifications still queued carry the old tag.
void CTerminalDlg::ClosePort() {
  m_session.Close();
  ++m_portTag;
}

LRESULT CTerminalDlg::OnRxNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != m_portTag) return 1;
  const DWORD notice = static_cast<DWORD>(lParam);
  if (HIWORD(notice) == RX_TAG_CHAR)
    PutReceivedChar(static_cast<uint8_t>(LOBYTE(LOWORD(notice))));
  else if (HIWORD(notice) == RX_TAG_IMAGE)
    ShowImage();
  return 1;
}
