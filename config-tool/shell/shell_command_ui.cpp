/*
 * Carries the model's command and transfer requests to Windows: message boxes with an icon picked
 * from the model's BoxIcon, the application's wait cursor, the item-selection dialog, and a forced
 * repaint of the main window.
 */
#include "config-tool/shell/shell_command_ui.h"

#include "config-tool/shell/select_items_dlg.h"
#include "framework/win32/cwinapp.h"

namespace {

// Only kExclamation gets an icon; any other BoxIcon shows a box without one.
UINT IconStyle(model::BoxIcon icon) {
  return icon == model::BoxIcon::kExclamation ? MB_ICONEXCLAMATION : 0;
}

}  // namespace

bool ShellCommandUi::AskOkCancel(const std::string& text,
                                 model::BoxIcon icon) {
  return AfxMessageBox(text, MB_OKCANCEL | IconStyle(icon)) == IDOK;
}

void ShellCommandUi::ShowMessage(const std::string& text,
                                 model::BoxIcon icon) {
  AfxMessageBox(text, MB_OK | IconStyle(icon));
}

void ShellCommandUi::BeginWaitCursor() { AfxGetApp()->DoWaitCursor(1); }

void ShellCommandUi::EndWaitCursor() { AfxGetApp()->DoWaitCursor(-1); }

bool ShellCommandUi::ChooseItemsToSend(const model::CConfigDoc& doc,
                                       model::ItemFlags& selected) {
  CSelectItemsDlg dialog(doc);
  // The dialog works on bytes, so each flag goes in as 1 or 0 before it opens; a cancel leaves
  // selected exactly as it was, and only OK copies the dialog's bytes back.
  for (size_t item = 0; item < selected.size(); ++item)
    dialog.selected[item] = selected[item] ? 1 : 0;
  if (dialog.DoModal() != IDOK) return false;
  for (size_t item = 0; item < selected.size(); ++item)
    selected[item] = dialog.selected[item] != 0;
  return true;
}

// Nothing else draws while a transfer holds the thread: invalidate the
// whole window with its children, erase, and paint now.
void ShellCommandUi::RepaintNow() {
  CWnd* main = AfxGetApp()->m_pMainWnd;
  if (main == nullptr || main->GetSafeHwnd() == nullptr) return;
  RedrawWindow(main->GetSafeHwnd(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
