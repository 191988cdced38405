// The screen image of the terminal window: shown as the decoder completed
// it, flipped when "Inverted" is chosen, saved as a bitmap file.
#include "framework/win32/cfiledialog.h"
#include "framework/win32/cwinapp.h"
#include "terminal/bitmap_file.h"
#include "terminal/shell/resource.h"
#include "terminal/shell/terminal_dlg.h"

// The decoder's image is whole now and stays so until the tester starts
// the next one; m_image then holds exactly the pixels on the screen.
void CTerminalDlg::ShowImage() {
  m_image = m_arrivedImage.Take();
  if (m_inverted) terminal::InvertImage(m_image);
  CopyAndRepaint();
}

void CTerminalDlg::OnSelchangeInvert() {
  const int selection = m_invertCombo.GetCurSel();
  if (selection < 0 || selection == m_inverted) return;
  m_inverted = static_cast<uint16_t>(selection);
  terminal::InvertImage(m_image);
  CopyAndRepaint();
}

void CTerminalDlg::CopyAndRepaint() {
  m_bitmap.SetBitmapBits(static_cast<DWORD>(m_image.size()), m_image.data());
  RedrawWindow(m_imageStatic, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// A one-bit bitmap is drawn with 1 bits in the background colour and 0
// bits in the text colour: white and black, as in the saved file.
LRESULT CTerminalDlg::OnCtlColor(WPARAM hdc, LPARAM control) {
  const LRESULT brush =
      reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  if (reinterpret_cast<HWND>(control) == m_imageStatic.GetSafeHwnd()) {
    SetBkColor(reinterpret_cast<HDC>(hdc), RGB(255, 255, 255));
    SetTextColor(reinterpret_cast<HDC>(hdc), RGB(0, 0, 0));
  }
  return brush;
}

void CTerminalDlg::SaveBitmap() {
  CFileDialog dialog(FALSE, "bmp", m_bitmapPath.c_str(),
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Bitmap files (*.bmp)|*.bmp|All Files (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = "Mirandex: Save bitmap...";
  dialog.m_ofn.nFilterIndex = m_bitmapFilterIndex;
  const INT_PTR chosen = dialog.DoModal();
  m_bitmapFilterIndex = dialog.m_ofn.nFilterIndex;
  if (chosen != IDOK) return;
  m_bitmapPath = dialog.GetPathName();
  if (!terminal::WriteBitmapFile(m_image, m_bitmapPath))
    AfxMessageBox("Failed to write bitmap file!");
}
