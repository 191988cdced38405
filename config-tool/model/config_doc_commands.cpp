// The command handlers of the main form's buttons: the prompts in order,
// the progress state the view shows (updateCount, loading, sending), the
// wait cursor around each session and the one message box at the end.
#include "config-tool/model/config_doc.h"
#include "config-tool/model/transfer_texts.h"
#include "framework/cdoctemplate.h"
#include "framework/command_map.h"

namespace model {
namespace {

const CommandEntry<CConfigDoc> kCommandMap[] = {
    {kLoadFromTesterCommand, &CConfigDoc::LoadFromTester},
    {kOpenConfigFileCommand, &CConfigDoc::OpenConfigFile},
    {kSaveAsCommand, &CConfigDoc::OnFileSaveAs},
    {kSendToTesterCommand, &CConfigDoc::SendToTester},
    {kSetTesterClockCommand, &CConfigDoc::SetTesterClock},
};

}  // namespace

bool CConfigDoc::OnCmdMsg(unsigned id) {
  // Without anyone to ask, a transfer cannot be confirmed: the command is
  // left to the next target.
  const bool transfer = id == kLoadFromTesterCommand ||
                        id == kSendToTesterCommand ||
                        id == kSetTesterClockCommand;
  if (transfer && commandUi_ == nullptr) return false;
  return DispatchCommand(*this, kCommandMap, id);
}

bool CConfigDoc::ConfirmTransfer(const char* lead) {
  return commandUi_->AskOkCancel(std::string(lead) + kRemoteModeReminder,
                                 BoxIcon::kNone);
}

void CConfigDoc::AnnounceChange() {
  ++updateCount_;
  UpdateAllViews(nullptr);
  RepaintNow();
}

void CConfigDoc::LoadFromTester() {
  if (IsModified() &&
      !commandUi_->AskOkCancel(kUnsavedLoadWarning, BoxIcon::kExclamation))
    return;
  RepaintNow();
  if (!ConfirmTransfer(kLoadLead)) return;
  loading_ = true;
  AnnounceChange();
  commandUi_->BeginWaitCursor();
  // The old records go now, whatever comes of the load.
  DeleteContents();
  const std::optional<std::string> failure = ReadAllItems();
  link_.CloseSession();
  commandUi_->EndWaitCursor();
  loading_ = false;
  AnnounceChange();
  if (failure) {
    commandUi_->ShowMessage(*failure, BoxIcon::kExclamation);
    return;
  }
  // Only a whole configuration asks to be saved before it is replaced.
  SetModifiedFlag(true);
  commandUi_->ShowMessage(kLoadSuccess, BoxIcon::kNone);
}

void CConfigDoc::OpenConfigFile() {
  if (CDocTemplate* docTemplate = GetDocTemplate(); docTemplate != nullptr)
    docTemplate->OnFileOpen();
  // Opened, refused or cancelled: the view shows what the document holds.
  ++updateCount_;
  UpdateAllViews(nullptr);
}

void CConfigDoc::SendToTester() {
  ComputeSendable();
  ItemFlags choice = selected_;
  if (!commandUi_->ChooseItemsToSend(*this, choice)) return;
  // The choice stays for the next send, whether or not this one goes on.
  selected_ = choice;
  RepaintNow();
  if (!ConfirmTransfer(kSendLead)) return;
  sending_ = true;
  AnnounceChange();
  commandUi_->BeginWaitCursor();
  const std::optional<std::string> failure = WriteSelectedItems();
  link_.CloseSession();
  commandUi_->EndWaitCursor();
  sending_ = false;
  AnnounceChange();
  if (failure)
    commandUi_->ShowMessage(*failure, BoxIcon::kExclamation);
  else
    commandUi_->ShowMessage(kSendSuccess, BoxIcon::kNone);
}

// The document itself is not touched: no records, no updateCount.
void CConfigDoc::SetTesterClock() {
  if (!ConfirmTransfer(kClockLead)) return;
  RepaintNow();
  commandUi_->BeginWaitCursor();
  const std::optional<std::string> failure = WriteDateTime();
  link_.CloseSession();
  commandUi_->EndWaitCursor();
  commandUi_->ShowMessage(failure ? *failure : std::string(kClockSuccess),
                          BoxIcon::kExclamation);
}

}  // namespace model
