// How the document's command handlers reach the user in the Windows
// program: message boxes with the application's caption, the wait cursor,
// the item-selection dialog, and the repaint of the main window while a
// transfer holds the user-interface thread.
#pragma once

#include "config-tool/model/command_ui.h"
#include "config-tool/model/transfer_ui.h"

class ShellCommandUi : public model::CommandUi, public model::TransferUi {
 public:
  bool AskOkCancel(const std::string& text, model::BoxIcon icon) override;
  void ShowMessage(const std::string& text, model::BoxIcon icon) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  bool ChooseItemsToSend(const model::CConfigDoc& doc,
                         model::ItemFlags& selected) override;
  void RepaintNow() override;
};
