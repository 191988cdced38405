// The download of the terminal window: choosing the file and starting the
// download thread, after stopping the one that runs when the user says so.
#include "framework/win32/cfiledialog.h"
#include "framework/win32/cwinapp.h"
#include "terminal/shell/download_source_win32.h"
#include "terminal/shell/terminal_dlg.h"

void CTerminalDlg::StartDownload() {
  if (m_session.downloading()) {
    if (AfxMessageBox("Abort current download?", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      return;
    // After the chunk in progress; one that the tester holds with XOFF is
    // given up after a grace.
    m_session.StopDownload();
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
