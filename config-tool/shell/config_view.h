// CConfigView: the form in the main window: the port box, the five
// buttons (whose commands the document handles) and the summary of the
// configuration the document holds, or a transfer's progress text. It
// rebuilds the summary only when the document's updateCount moved on.
#pragma once

#include <cstdint>

#include "framework/win32/cformview.h"
#include "framework/win32/controls.h"
#include "framework/win32/message_map.h"

namespace model {
class CConfigDoc;
}

class CConfigView : public CFormView {
 public:
  CConfigView();

  model::CConfigDoc* GetDocument() const;
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT* result) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;

 private:
  static const MessageEntry<CConfigView> kMessageMap[];
  void OnSelchangeCommPort();
  void FillPortBox();

  // The members of the view, in this order.
  CComboBox commPortCombo;
  // Differs from a new document's updateCount (0), so that the first data
  // exchange builds the text.
  int32_t shownUpdateCount = 123;
};
