// CSingleDocTemplate: the one document of a single-document program with
// its frame window and form view, described by resource id: the template
// string (seven substrings: window title, document name, new-file type
// name, file-dialog filter name, file extension, file type id and name),
// the frame's menu and icon.
//
// It creates the three on the first new or open, and reuses them for every
// later one; it runs the file dialogs, the save-changes prompt and the
// open and save of the document, and shows their failures.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/cdoctemplate.h"

class CDocument;
class CFrameWnd;
class CFormView;

class CSingleDocTemplate : public CDocTemplate {
 public:
  enum DocStringIndex {
    windowTitle = 0,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName,
  };
  using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
  using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
  using ViewFactory = std::function<std::unique_ptr<CFormView>()>;

  CSingleDocTemplate(UINT resourceId, DocumentFactory createDocument,
                     FrameFactory createFrame, ViewFactory createView);
  ~CSingleDocTemplate() override;
  CSingleDocTemplate(const CSingleDocTemplate&) = delete;
  CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

  std::string GetDocString(DocStringIndex index) const;
  CDocument* GetDocument() const { return m_document.get(); }

  // path nullptr: a new, empty document; otherwise the file opened as the
  // document, after the save-changes prompt. The document, or nullptr when
  // the user cancelled or the file could not be read (the reason shown).
  CDocument* OpenDocumentFile(const char* path);
  // Offers to save a modified document: Yes saves (asking for a name when
  // it has none), No goes on, Cancel stops. false: stop.
  bool SaveModified();

  void SaveDocumentAs(CDocument& document) override;
  void OnFileOpen() override;

 private:
  bool CreateDocumentAndFrame();
  void DestroyFrame();
  void InitialUpdateFrame();
  // The file dialog filtered on the document's type; false when cancelled.
  bool PromptFileName(bool open, std::string& path) const;
  bool SaveTo(CDocument& document, const std::string& path);

  UINT m_nIDResource;
  std::string m_strDocStrings;
  DocumentFactory m_createDocument;
  FrameFactory m_createFrame;
  ViewFactory m_createView;
  // Destroyed in this order: the view leaves the document first.
  std::unique_ptr<CDocument> m_document;
  std::unique_ptr<CFrameWnd> m_frame;
  std::unique_ptr<CFormView> m_view;
};
