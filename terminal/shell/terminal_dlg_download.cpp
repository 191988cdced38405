// The download of the terminal window: choosing the file, starting the
// download thread, and stopping it when asked.
#include "framework/win32/cfiledialog.h"
#include "framework/win32/cwinapp.h"
#include "terminal/shell/download_source_win32.h"
#include "terminal/shell/terminal_dlg.h"

namespace {

// A chunk of 256 bytes takes 267 ms at 9600 baud: a stop waits that long
// and a little more for the chunk in progress before it cuts it off.
constexpr ULONGLONG kStopGraceMs = 1000;
constexpr DWORD kPollMs = 10;

}  // namespace

void CTerminalDlg::StartDownload() {
  if (m_session.downloading()) {
    if (AfxMessageBox("Abort current download?", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      return;
    StopDownload();
  }
  if (m_portIndex == 0) return;
  CFileDialog dialog(TRUE, "txt", m_downloadPath.c_str(), 0,
                     "Text files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = "Mirandex: Download text file...";
  dialog.m_ofn.nFilterIndex = m_downloadFilterIndex;
  const INT_PTR chosen = dialog.DoModal();
  m_downloadFilterIndex = dialog.m_ofn.nFilterIndex;
  if (chosen != IDOK) return;
  m_downloadPath = dialog.GetPathName();
  auto source = OpenDownloadSource(m_downloadPath);
  if (!source) {
    AfxMessageBox("Could not open specified file for reading!");
    return;
  }
  if (!m_session.StartDownload(std::move(source)))
    AfxMessageBox("Failed to create download thread!");
}

// Asks the download thread to stop after the chunk in progress and waits
// until it has. While the tester holds our output with XOFF that chunk
// never finishes, so after a grace the port is closed, which ends the
// pending write at once, and opened again for the receive thread. False
// when the port could not be opened again.
bool CTerminalDlg::StopDownload() {
  if (!m_session.downloading()) return true;
  m_session.RequestDownloadStop();
  const ULONGLONG deadline = GetTickCount64() + kStopGraceMs;
  while (m_session.downloading() && GetTickCount64() < deadline) Sleep(kPollMs);
  if (!m_session.downloading()) {
    m_session.FinishDownload();
    return true;
  }
  ClosePort();
  if (OpenSelectedPort(m_portName)) return true;
  m_portIndex = 0;
  m_portCombo.SetCurSel(0);
  return false;
}
