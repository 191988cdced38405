// CDocument: the portable part of the framework's document. It keeps the
// modified flag, the path and title of the file the document came from,
// and the views that show it; it opens and saves the document's file
// through an archive and the document's Serialize.
//
// The open does what the framework's File Open does in a single-document
// program, in one place:
//   - a file that cannot be opened leaves the document as it was;
//   - a file that opens but cannot be read (an archive or memory failure
//     raised by Serialize) leaves the document empty (DeleteContents),
//     untitled and not modified;
//   - a file read in full leaves the document not modified, with the
//     file's path and, as title, the file's name.
// A save never destroys the file it replaces (CMirrorFile). Failures are
// not shown here: the caller shows GetFileErrorText in its own way.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/cobject.h"

class CDocTemplate;
class CView;

class CDocument : public CObject {
 public:
  // The title of a document that has no file.
  static constexpr const char* kUntitled = "Untitled";

  CDocument() = default;
  // Detaches the views that still show the document.
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // --- path, title, modified flag ----------------------------------------
  const std::string& GetPathName() const { return m_strPathName; }
  // Takes path as the document's file and its file name as the title.
  void SetPathName(const std::string& path);
  const std::string& GetTitle() const { return m_strTitle; }
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

  // --- views -------------------------------------------------------------
  // A view shows one document at a time: adding it here takes it from the
  // document it showed before.
  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& GetViews() const { return m_viewList; }
  // Calls OnUpdate of every view but sender.
  void UpdateAllViews(CView* sender, intptr_t hint = 0,
                      CObject* hintObject = nullptr);

  // --- contents ----------------------------------------------------------
  // Empties the document's data; the framework calls it before a new or an
  // opened document is filled.
  virtual void DeleteContents() {}
  // An empty, untitled, unmodified document.
  virtual bool OnNewDocument();
  // Reads pathName with Serialize (see above). false: GetFileErrorText.
  virtual bool OnOpenDocument(const char* pathName);
  // Writes pathName with Serialize; on success the document is not
  // modified. On false the file at pathName is as it was.
  virtual bool OnSaveDocument(const char* pathName);
  // Save As: saves to pathName and, on success, takes it as the
  // document's path and title.
  bool DoSave(const char* pathName);

  // Why the last open or save failed, for the user.
  const std::string& GetFileErrorText() const { return fileErrorText_; }

  // --- commands ----------------------------------------------------------
  // The template that shows the document; nullptr when none does (the
  // command line).
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  void SetDocTemplate(CDocTemplate* docTemplate) {
    m_pDocTemplate = docTemplate;
  }
  // Runs the document's handler of a command; false when it has none, so
  // that command routing asks the next target.
  virtual bool OnCmdMsg(unsigned /*id*/) { return false; }
  // The framework's Save As, through the template.
  void OnFileSaveAs();

 protected:
  // For a document that refuses an open or a save of its own accord.
  void SetFileErrorText(std::string text) { fileErrorText_ = std::move(text); }

 private:
  void MakeUntitled();

  std::string m_strTitle = kUntitled;
  std::string m_strPathName;
  bool m_bModified = false;
  std::vector<CView*> m_viewList;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::string fileErrorText_;
};
