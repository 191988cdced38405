// CSelectItemsDlg: the user chooses which groups of the loaded
// configuration to send. One check box per sendable catalogue row, made at
// run time in catalogue order (model::LayOutCheckBoxes places them); the
// flags go back to the caller only on OK, and OK needs at least one box
// checked.
//
// The boxes are placed in pixels in a dialog sized in dialog units; when
// they reach the row of buttons, the dialog grows taller and the buttons
// move down, so that every box stays visible and clickable without
// scrolling (the boxes keep their places, lines and gaps).
#pragma once

#include <cstdint>

#include "framework/win32/cdialog.h"
#include "framework/win32/message_map.h"

namespace model {
class CConfigDoc;
}

class CSelectItemsDlg : public CDialog {
 public:
  explicit CSelectItemsDlg(const model::CConfigDoc& doc,
                           CWnd* parent = nullptr);

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT* result) override;

  // The fields of the dialog, in this order.
  uint8_t selected[256] = {};

 protected:
  void DoDataExchange(CDataExchange*) override {}
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  static const MessageEntry<CSelectItemsDlg> kMessageMap[];
  void OnSelectNone();
  void OnSelectAll();
  void SetAllBoxes(bool checked);
  // Moves the buttons below lowestBox (pixels) and grows the dialog by as
  // much, when the boxes would otherwise reach them.
  void MakeRoomBelow(int lowestBox);

  const model::CConfigDoc& document;
  uint8_t hasCheckBox[256] = {};
};
