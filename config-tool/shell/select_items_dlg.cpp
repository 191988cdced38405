/*
 * Runs the item-selection dialog. OnInitDialog copies the selected flags into ItemFlags and has
 * LayOutCheckBoxes place the rows, which may clear item 13. It then creates one auto check box per
 * row and moves the buttons down if the boxes reach them. hasCheckBox marks the items that got a
 * box; Select All, Select None and OK touch only those. OK copies the box states into selected and
 * will not close with none checked.
 */
#include "config-tool/shell/select_items_dlg.h"

#include "config-tool/model/config_doc.h"
#include "config-tool/model/select_items_layout.h"
#include "config-tool/shell/config_app.h"
#include "config-tool/shell/resource.h"

namespace {

constexpr const char* kNothingChosen =
    "Please select at least one item type to send to the tester!";
// The space kept between the lowest box and the buttons, in pixels.
constexpr int kButtonMargin = model::kGroupGap;

// For example, item 13's box gets identifier 12013.
int BoxId(int item) { return model::kCheckBoxIdBase + item; }

}  // namespace

const MessageEntry<CSelectItemsDlg> CSelectItemsDlg::kMessageMap[] = {
    OnNotify(BN_CLICKED, IDC_SELECT_NONE, &CSelectItemsDlg::OnSelectNone),
    OnNotify(BN_CLICKED, IDC_SELECT_ALL, &CSelectItemsDlg::OnSelectAll),
};

CSelectItemsDlg::CSelectItemsDlg(const model::CConfigDoc& doc, CWnd* parent)
    : CDialog(IDD_SELECT_ITEMS, parent), document(doc) {}

bool CSelectItemsDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
  return WalkMessageMap(*this, kMessageMap, message, wParam, lParam, result) ||
         CDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSelectItemsDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  // Boxes made with CreateWindowExA start with the system font, so each one is given the dialog's
  // font.
  const WPARAM font = SendMessage(WM_GETFONT);
  model::ItemFlags flags{};
  for (size_t item = 0; item < flags.size(); ++item)
    flags[item] = selected[item] != 0;
  const auto rows =
      model::LayOutCheckBoxes(document, ConfigApp().bareBoardTest, flags);
  // Item 13 may have been dropped from the choice.
  for (size_t item = 0; item < flags.size(); ++item)
    selected[item] = flags[item] ? 1 : 0;
  int lowestBox = 0;
  for (const model::CheckBoxRow& row : rows) {
    HWND box = CreateWindowExA(
        0, "BUTTON", row.text.c_str(), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
        model::kCheckBoxX, row.y, model::kCheckBoxWidth, model::kCheckBoxLine,
        m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(BoxId(row.item))),
        AfxGetResourceHandle(), nullptr);
    ::SendMessageA(box, WM_SETFONT, font, TRUE);
    // Select All, Select None and OK skip any item without this mark.
    hasCheckBox[row.item] = 1;
    CheckDlgButton(m_hWnd, BoxId(row.item),
                   selected[row.item] ? BST_CHECKED : BST_UNCHECKED);
    // Rows come in rising y, so the last row leaves the lowest edge.
    lowestBox = row.y + model::kCheckBoxLine;
  }
  // With no rows, lowestBox stays 0, and the buttons move only if Select All sits less than the
  // margin from the top.
  MakeRoomBelow(lowestBox);
  // The focus goes to the first button.
  return result;
}

void CSelectItemsDlg::MakeRoomBelow(int lowestBox) {
  RECT button;
  ::GetWindowRect(GetDlgItem(IDC_SELECT_ALL), &button);
  // Converted to client coordinates, in which the box positions are also measured.
  POINT top{button.left, button.top};
  ScreenToClient(m_hWnd, &top);
  // For example, a last box at y 210 gives lowestBox 224. With Select All at y 200, shortfall is
  // 224 + 7 - 200 = 31, so the four buttons and the window grow down by 31 pixels.
  const int shortfall = lowestBox + kButtonMargin - top.y;
  if (shortfall <= 0) return;
  for (int id : {IDC_SELECT_ALL, IDC_SELECT_NONE, IDOK, IDCANCEL}) {
    HWND control = GetDlgItem(id);
    RECT rect;
    ::GetWindowRect(control, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(m_hWnd, &corner);
    SetWindowPos(control, nullptr, corner.x, corner.y + shortfall, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The dialog opens centred over its owner and within the screen.
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  // Only the size changes, so the top edge stays and the window grows downward by shortfall.
  SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left,
               window.bottom - window.top + shortfall,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSelectItemsDlg::SetAllBoxes(bool checked) {
  // 256 covers every one-byte item identifier.
  for (int item = 0; item < 256; ++item) {
    if (!hasCheckBox[item]) continue;
    selected[item] = checked ? 1 : 0;
    CheckDlgButton(m_hWnd, BoxId(item), checked ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CSelectItemsDlg::OnSelectAll() { SetAllBoxes(true); }

void CSelectItemsDlg::OnSelectNone() { SetAllBoxes(false); }

void CSelectItemsDlg::OnOK() {
  unsigned checked = 0;
  for (int item = 0; item < 256; ++item) {
    if (!hasCheckBox[item]) continue;
    // The boxes are read only here; clicks on the auto check boxes need no handler of their own.
    const bool on = IsDlgButtonChecked(m_hWnd, BoxId(item)) == BST_CHECKED;
    selected[item] = on ? 1 : 0;
    checked += on ? 1 : 0;
  }
  if (checked == 0) {
    AfxMessageBox(kNothingChosen, MB_OK | MB_ICONEXCLAMATION);
    // Returning without CDialog::OnOK keeps the dialog open, with the flags as just read.
    return;
  }
  CDialog::OnOK();
}
