/*
 * Implements the scripted user, the logging view and the logging template, each appending to the
 * one shared log, and CommandTest, which wires all three into the document and filters that log
 * for the tests. A test sets the answers and the dialog's action before it issues a command.
 */
#include "tests/model/command_fixture.h"

namespace test {

bool ScriptedCommandUi::AskOkCancel(const std::string& text,
                                    model::BoxIcon icon) {
  // Answers are taken front first; an empty queue answers OK without anything to pop.
  const bool ok = answers.empty() ? true : answers.front();
  if (!answers.empty()) answers.pop_front();
  log_.push_back((icon == model::BoxIcon::kExclamation ? "ask! " : "ask ") +
                 text + (ok ? " -> OK" : " -> Cancel"));
  return ok;
}

void ScriptedCommandUi::ShowMessage(const std::string& text,
                                    model::BoxIcon icon) {
  log_.push_back((icon == model::BoxIcon::kExclamation ? "show! " : "show ") +
                 text);
}

bool ScriptedCommandUi::ChooseItemsToSend(const model::CConfigDoc&,
                                          model::ItemFlags& selected) {
  log_.push_back("choose");
  // The offered flags are recorded before the choice, so a cancelled dialog is counted too.
  offered.push_back(selected);
  // A null choose stands for Cancel: the flags stay as offered and false tells the caller no
  // choice was made.
  if (!choose) return false;
  choose(selected);
  return true;
}

void LoggingView::OnUpdate(CView*, intptr_t, CObject*) {
  // Casts the view's document to CConfigDoc, so this view must only be attached to one.
  const auto& doc = *static_cast<const model::CConfigDoc*>(GetDocument());
  std::string line = "view " + std::to_string(doc.updateCount());
  if (doc.loading()) line += " loading";
  if (doc.sending()) line += " sending";
  log_.push_back(line);
}

void LoggingTemplate::SaveDocumentAs(CDocument& document) {
  log_.push_back("save as");
  savedDocument = &document;
}

void LoggingTemplate::OnFileOpen() {
  log_.push_back("file open");
  if (onFileOpen) onFileOpen();
}

CommandTest::CommandTest() {
  doc.SetCommandUi(&commands);
  doc.SetDocTemplate(&docTemplate);
  doc.AddView(&view);
}

std::vector<std::string> CommandTest::Steps() const {
  std::vector<std::string> steps;
  bool inSession = false;
  for (const std::string& e : ui.events) {
    // rfind with position 0 is a prefix test; the link's read and write lines are dropped
    // everywhere in the log.
    if (e.rfind("read ", 0) == 0 || e.rfind("write ", 0) == 0) continue;
    if (e == "wait on") inSession = true;
    if (e == "wait off") inSession = false;
    // Only repaints between "wait on" and "wait off" are dropped; those before and after a session
    // stay in the steps.
    if (inSession && e == "repaint") continue;
    steps.push_back(e);
  }
  return steps;
}

}  // namespace test
