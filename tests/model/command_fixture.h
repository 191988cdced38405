// The document's command handlers with a scripted user: a CommandUi that
// answers message boxes and the item-selection dialog from a script, a
// view that notes what the document showed at each UpdateAllViews, and a
// template that notes the file commands. Everything goes into one log
// (the DocTest's ui.events), so that a test reads the order of it all.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "config-tool/model/command_ui.h"
#include "framework/cdoctemplate.h"
#include "framework/cview.h"
#include "tests/model/doc_fixture.h"

namespace test {

// Events: "ask! <text>" (exclamation) or "ask <text>", then the answer as
// "-> OK"/"-> Cancel"; "show! <text>" or "show <text>"; "wait on",
// "wait off"; "choose".
class ScriptedCommandUi : public model::CommandUi {
 public:
  explicit ScriptedCommandUi(std::vector<std::string>& log) : log_(log) {}
  bool AskOkCancel(const std::string& text, model::BoxIcon icon) override;
  void ShowMessage(const std::string& text, model::BoxIcon icon) override;
  void BeginWaitCursor() override { log_.push_back("wait on"); }
  void EndWaitCursor() override { log_.push_back("wait off"); }
  bool ChooseItemsToSend(const model::CConfigDoc& doc,
                         model::ItemFlags& selected) override;

  // The answers to AskOkCancel in turn; OK when none is left.
  std::deque<bool> answers;
  // The dialog: what the user does to the flags; nullptr cancels it.
  std::function<void(model::ItemFlags&)> choose;
  // The flags each dialog opened with.
  std::vector<model::ItemFlags> offered;

 private:
  std::vector<std::string>& log_;
};

// "view 3 loading", "view 4 sending", "view 5" at each update.
class LoggingView : public CView {
 public:
  explicit LoggingView(std::vector<std::string>& log) : log_(log) {}
  void OnUpdate(CView*, intptr_t, CObject*) override;

 private:
  std::vector<std::string>& log_;
};

// "save as", "file open"; onFileOpen may act like the user in the dialog.
class LoggingTemplate : public CDocTemplate {
 public:
  explicit LoggingTemplate(std::vector<std::string>& log) : log_(log) {}
  void SaveDocumentAs(CDocument& document) override;
  void OnFileOpen() override;
  std::function<void()> onFileOpen;
  CDocument* savedDocument = nullptr;

 private:
  std::vector<std::string>& log_;
};

class CommandTest : public DocTest {
 protected:
  CommandTest();
  // The log without the link's progress ("read ...", "write ...") and the
  // repaint inside each request loop, which the loops' own tests cover.
  std::vector<std::string> Steps() const;

  ScriptedCommandUi commands{ui.events};
  LoggingView view{ui.events};
  LoggingTemplate docTemplate{ui.events};
};

}  // namespace test
