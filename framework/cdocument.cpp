#include "framework/cdocument.h"

#include <algorithm>

#include "framework/carchive.h"
#include "framework/cdoctemplate.h"
#include "framework/cfile_archive.h"
#include "framework/cview.h"

namespace {

// The part after the last folder separator, either kind, as both systems'
// file dialogs hand out either.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

CDocument::~CDocument() {
  for (CView* view : m_viewList) view->m_pDocument = nullptr;
}

void CDocument::SetPathName(const std::string& path) {
  m_strPathName = path;
  m_strTitle = FileNameOf(path);
}

void CDocument::AddView(CView* view) {
  if (view->m_pDocument == this) return;
  if (view->m_pDocument != nullptr) view->m_pDocument->RemoveView(view);
  m_viewList.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  const auto found = std::find(m_viewList.begin(), m_viewList.end(), view);
  if (found == m_viewList.end()) return;
  m_viewList.erase(found);
  view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, intptr_t hint,
                               CObject* hintObject) {
  // A view may leave the list while it is told; walk a copy.
  const std::vector<CView*> views = m_viewList;
  for (CView* view : views) {
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
  }
}

bool CDocument::OnNewDocument() {
  DeleteContents();
  MakeUntitled();
  return true;
}

void CDocument::MakeUntitled() {
  m_strPathName.clear();
  m_strTitle = kUntitled;
  m_bModified = false;
}

bool CDocument::OnOpenDocument(const char* pathName) {
  // The old contents go only once the file has opened: a file that cannot
  // be opened at all leaves the document as it was.
  bool opened = false;
  const bool read = LoadArchiveFile(
      pathName,
      [&](CArchive& archive) {
        opened = true;
        DeleteContents();
        Serialize(archive);
      },
      fileErrorText_);
  if (read) {
    SetPathName(pathName);
    m_bModified = false;
    return true;
  }
  if (opened) {
    // Half a file is no configuration: nothing of it stays.
    DeleteContents();
    MakeUntitled();
  }
  return false;
}

bool CDocument::OnSaveDocument(const char* pathName) {
  const bool saved = SaveArchiveFile(
      pathName, [this](CArchive& archive) { Serialize(archive); },
      fileErrorText_);
  if (saved) m_bModified = false;
  return saved;
}

bool CDocument::DoSave(const char* pathName) {
  if (!OnSaveDocument(pathName)) return false;
  SetPathName(pathName);
  return true;
}

void CDocument::OnFileSaveAs() {
  if (m_pDocTemplate != nullptr) m_pDocTemplate->SaveDocumentAs(*this);
}
