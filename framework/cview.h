// CView: what a document knows of a view that shows it. A document tells
// its views of every change with UpdateAllViews; each view then reads what
// it shows from the document. The Windows shell's form view derives from
// this; the command line needs none.
#pragma once

#include <cstdint>

#include "framework/cobject.h"

class CDocument;

class CView : public CObject {
 public:
  // Leaves its document's list of views.
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  // The document changed. sender is the view that caused the change, or
  // nullptr when the document did; hint and hintObject are the sender's.
  virtual void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) = 0;

 protected:
  CView() = default;
  CView(const CView&) = delete;
  CView& operator=(const CView&) = delete;

 private:
  friend class CDocument;
  CDocument* m_pDocument = nullptr;
};
