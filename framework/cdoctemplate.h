// CDocTemplate: what a document asks of the program that shows it when a
// command of its own needs the framework's file handling: Save As (the file
// dialog, the save, a failure shown to the user) and File Open (the file
// dialog, the save-changes prompt, the open). The Windows shell's
// CSingleDocTemplate answers with real dialogs; tests answer from a script.
#pragma once

class CDocument;

class CDocTemplate {
 public:
  virtual ~CDocTemplate() = default;
  // Asks for a file name and saves document there; a failure is shown.
  virtual void SaveDocumentAs(CDocument& document) = 0;
  // Asks for a file and opens it as the document; a failure is shown.
  virtual void OnFileOpen() = 0;
};
