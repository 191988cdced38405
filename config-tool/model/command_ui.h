// What the document's command handlers ask of the user: message boxes (OK
// alone, or OK and Cancel, with or without the exclamation icon), the wait
// cursor around a transfer, and the item-selection dialog before a send.
// The Windows program answers with AfxMessageBox, the wait cursor and
// CSelectItemsDlg; tests answer from a script.
#pragma once

#include <array>
#include <string>

namespace model {

class CConfigDoc;

enum class BoxIcon { kNone, kExclamation };

// One flag per item identifier: the items chosen for sending.
using ItemFlags = std::array<bool, 256>;

class CommandUi {
 public:
  virtual ~CommandUi() = default;
  // A box with OK and Cancel; true only for OK.
  virtual bool AskOkCancel(const std::string& text, BoxIcon icon) = 0;
  // A box with an OK button.
  virtual void ShowMessage(const std::string& text, BoxIcon icon) = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // The item-selection dialog over doc's sendable rows, starting from
  // selected. true for OK, with selected replaced by the user's choice;
  // false for Cancel, selected untouched.
  virtual bool ChooseItemsToSend(const CConfigDoc& doc,
                                 ItemFlags& selected) = 0;
};

}  // namespace model
