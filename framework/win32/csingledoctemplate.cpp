/*
 * Owns the single document, frame and view, and the three factories that make them.
 * OpenDocumentFile handles both new and open: it offers to save the current document, creates the
 * frame and view on the first call, opens or resets the document, then refreshes the view and the
 * frame's title. The document outlives a destroyed frame. Saving goes through PromptFileName and
 * SaveTo, which show failures in a message box and add saved files to the recent list. The
 * destructor and DestroyFrame release the view before its frame.
 */
#include "framework/win32/csingledoctemplate.h"

#include "framework/cdocument.h"
#include "framework/win32/cfiledialog.h"
#include "framework/win32/cformview.h"
#include "framework/win32/cframewnd.h"
#include "framework/win32/cwinapp.h"

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId,
                                       DocumentFactory createDocument,
                                       FrameFactory createFrame,
                                       ViewFactory createView)
    : m_nIDResource(resourceId),
      m_createDocument(std::move(createDocument)),
      m_createFrame(std::move(createFrame)),
      m_createView(std::move(createView)) {
  char text[512] = {};
  // A missing string or a failed load leaves the doc strings empty, so every GetDocString result
  // is "". LoadStringA copies at most 511 characters here.
  if (LoadStringA(AfxGetResourceHandle(), resourceId, text, sizeof text) > 0)
    m_strDocStrings = text;
}

CSingleDocTemplate::~CSingleDocTemplate() {
  // The view first: it leaves the document's list of views.
  m_view.reset();
  m_frame.reset();
  m_document.reset();
}

std::string CSingleDocTemplate::GetDocString(DocStringIndex index) const {
  size_t start = 0;
  // Skips index newlines. For "Editor\nConfig\nConfig\nConfig Files\n.cfg", filterExt (4) skips
  // four and gives ".cfg"; an index past the last substring gives "".
  for (int i = 0; i < index; ++i) {
    start = m_strDocStrings.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const size_t end = m_strDocStrings.find('\n', start);
  return m_strDocStrings.substr(
      start, end == std::string::npos ? std::string::npos : end - start);
}

bool CSingleDocTemplate::CreateDocumentAndFrame() {
  // An existing frame means all three objects are already made, and they are reused.
  if (m_frame != nullptr) return true;
  if (m_document == nullptr) {
    m_document = m_createDocument();
    m_document->SetDocTemplate(this);
  }
  m_frame = m_createFrame();
  m_view = m_createView();
  // On failure the new frame and view are dropped, but the document stays for a later attempt.
  if (!m_frame->LoadFrame(m_nIDResource, GetDocString(windowTitle)) ||
      !m_view->Create(m_frame.get())) {
    DestroyFrame();
    return false;
  }
  m_document->AddView(m_view.get());
  m_frame->SetActiveView(m_view.get());
  // The first frame made becomes the main window, and its WM_DESTROY ends the message loop.
  if (AfxGetApp()->m_pMainWnd == nullptr) AfxGetApp()->m_pMainWnd = m_frame.get();
  return true;
}

void CSingleDocTemplate::DestroyFrame() {
  // Cleared before DestroyWindow so the frame's WM_DESTROY posts no quit.
  if (AfxGetApp()->m_pMainWnd == m_frame.get())
    AfxGetApp()->m_pMainWnd = nullptr;
  if (m_frame != nullptr && m_frame->GetSafeHwnd() != nullptr)
    DestroyWindow(m_frame->GetSafeHwnd());
  // The view is released before the frame it lives in, as in the destructor.
  m_view.reset();
  m_frame.reset();
}

void CSingleDocTemplate::InitialUpdateFrame() {
  m_view->OnInitialUpdate();
  m_frame->OnUpdateFrameTitle();
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path) {
  // A cancelled save prompt leaves the current document unchanged.
  if (m_document != nullptr && !SaveModified()) return nullptr;
  const bool firstTime = m_frame == nullptr;
  if (!CreateDocumentAndFrame()) return nullptr;
  if (path == nullptr) {
    if (!m_document->OnNewDocument()) return nullptr;
  } else {
    bool opened;
    {
      // The wait cursor ends with this scope, before any message box appears.
      CWaitCursor wait;
      opened = m_document->OnOpenDocument(path);
    }
    if (!opened) {
      // A program that cannot open the file it was started with ends
      // without showing its window.
      if (firstTime) DestroyFrame();
      AfxMessageBox(m_document->GetFileErrorText(), MB_OK | MB_ICONEXCLAMATION);
      return nullptr;
    }
    // A file that failed to open is not added, and a new document adds nothing.
    AfxGetApp()->AddToRecentFileList(m_document->GetPathName());
  }
  InitialUpdateFrame();
  return m_document.get();
}

bool CSingleDocTemplate::SaveModified() {
  // An unmodified document, or no document at all, needs no prompt.
  if (m_document == nullptr || !m_document->IsModified()) return true;
  const std::string prompt =
      "Save changes to " + m_document->GetTitle() + "?";
  // Cancel, and any answer other than Yes or No, stops; Yes falls through to the save.
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDNO:
      return true;
    case IDYES:
      break;
    default:
      return false;
  }
  std::string path = m_document->GetPathName();
  // An unnamed document asks for a name first; cancelling that dialog stops the same way Cancel
  // does.
  if (path.empty() && !PromptFileName(false, path)) return false;
  return SaveTo(*m_document, path);
}

void CSingleDocTemplate::SaveDocumentAs(CDocument& document) {
  std::string path = document.GetPathName();
  if (PromptFileName(false, path)) SaveTo(document, path);
}

void CSingleDocTemplate::OnFileOpen() {
  std::string path;
  if (PromptFileName(true, path)) OpenDocumentFile(path.c_str());
}

bool CSingleDocTemplate::PromptFileName(bool open, std::string& path) const {
  const std::string extension = GetDocString(filterExt);  // ".cfg"
  // A filter name "Config Files" with extension ".cfg" gives "Config Files (*.cfg)|*.cfg|All Files
  // (*.*)|*.*||".
  const std::string filter = GetDocString(filterName) + " (*" + extension +
                             ")|*" + extension + "|All Files (*.*)|*.*||";
  // A document without a file proposes its title as the name.
  std::string proposed = path;
  if (proposed.empty() && !open && m_document != nullptr) {
    proposed = m_document->GetTitle();
    // The title "Untitled" becomes "Untitled.cfg"; a title that already has a dot is kept as it
    // is.
    if (proposed.find('.') == std::string::npos) proposed += extension;
  }
  const DWORD flags = open ? OFN_HIDEREADONLY | OFN_FILEMUSTEXIST
                           : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  // The default extension is passed without its first character, the dot.
  CFileDialog dialog(open, extension.empty() ? nullptr : extension.c_str() + 1,
                     proposed.c_str(), flags, filter.c_str());
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

bool CSingleDocTemplate::SaveTo(CDocument& document, const std::string& path) {
  bool saved;
  {
    CWaitCursor wait;
    saved = document.DoSave(path.c_str());
  }
  if (!saved) {
    AfxMessageBox(document.GetFileErrorText(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  AfxGetApp()->AddToRecentFileList(path);
  // The document's title may have changed along with its path.
  if (m_frame != nullptr) m_frame->OnUpdateFrameTitle();
  return true;
}
