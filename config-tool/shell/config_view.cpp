/*
 * Ties the form to the document. Data exchange rebuilds the summary, and whether Save As and Send
 * are shown, only when the document's updateCount has changed. The first update sizes the frame
 * and fills the port box. A choice in the port box is written back to the document. The
 * static_assert keeps the form's button identifiers equal to the document's command identifiers,
 * so a button press reaches the document as its command.
 */
#include "config-tool/shell/config_view.h"

#include "config-tool/model/config_doc.h"
#include "config-tool/model/form_summary.h"
#include "config-tool/shell/config_app.h"
#include "config-tool/shell/resource.h"
#include "framework/win32/cframewnd.h"

static_assert(IDC_LOAD_FROM_TESTER == model::kLoadFromTesterCommand &&
              IDC_OPEN_FILE == model::kOpenConfigFileCommand &&
              IDC_SAVE_AS == model::kSaveAsCommand &&
              IDC_SEND_TO_TESTER == model::kSendToTesterCommand &&
              IDC_SET_CLOCK == model::kSetTesterClockCommand,
              "the form's buttons send the document's commands");

const MessageEntry<CConfigView> CConfigView::kMessageMap[] = {
    OnNotify(CBN_SELCHANGE, IDC_COMM_PORT, &CConfigView::OnSelchangeCommPort),
};

CConfigView::CConfigView() : CFormView(IDD_CONFIG_FORM) {}

model::CConfigDoc* CConfigView::GetDocument() const {
  return static_cast<model::CConfigDoc*>(CView::GetDocument());
}

bool CConfigView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT* result) {
  // The view's map handles only the port box's selection change; every other message goes to
  // CFormView.
  return WalkMessageMap(*this, kMessageMap, message, wParam, lParam, result) ||
         CFormView::OnWndMsg(message, wParam, lParam, result);
}

void CConfigView::DoDataExchange(CDataExchange* pDX) {
  CFormView::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COMM_PORT, commPortCombo);
  const model::CConfigDoc* doc = GetDocument();
  // Only the direction that fills the controls shows anything; reading back merely binds the combo
  // box. Before a document is attached there is nothing to show.
  if (pDX->m_bSaveAndValidate || doc == nullptr) return;
  // Unchanged: the text box keeps its selection and scroll position.
  if (doc->updateCount() == shownUpdateCount) return;
  shownUpdateCount = doc->updateCount();
  const model::FormSummary shown = model::ChooseFormSummary(*doc);
  // Save As and Send are shown or hidden together, following showSaveAndSend.
  const int show = shown.showSaveAndSend ? SW_SHOW : SW_HIDE;
  ::ShowWindow(GetDlgItem(IDC_SAVE_AS), show);
  ::ShowWindow(GetDlgItem(IDC_SEND_TO_TESTER), show);
  SetDlgItemTextA(m_hWnd, IDC_SUMMARY, shown.text.c_str());
}

void CConfigView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // The frame is laid out and fitted to the form before the port box is filled.
  GetParentFrame()->RecalcLayout();
  ResizeParentToFit(TRUE);
  FillPortBox();
}

// The ports of the list in their order, the document's port selected
// when it is among them (the last entry that matches); otherwise none,
// and the document keeps its port.
void CConfigView::FillPortBox() {
  commPortCombo.ResetContent();
  const std::string& current = GetDocument()->commPort();
  int match = -1;
  for (const std::string& name : ConfigApp().commPorts) {
    const int index = commPortCombo.AddString(name.c_str());
    if (name == current) match = index;
  }
  commPortCombo.SetCurSel(match);
}

// Every document update goes through data exchange, which rebuilds only when updateCount has moved
// on.
void CConfigView::OnUpdate(CView*, intptr_t, CObject*) { UpdateData(FALSE); }

void CConfigView::OnSelchangeCommPort() {
  std::string port;
  // The document's port changes only when the selected entry's text can be read.
  if (commPortCombo.GetLBText(commPortCombo.GetCurSel(), port))
    GetDocument()->SetCommPort(port);
}
