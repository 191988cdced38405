// The command handlers of the main form's buttons with a scripted user:
// the prompts in order with their texts and icons, the progress state the
// view sees, the wait cursor around each session, the closing message box,
// and the document's state after each way a command can end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config-tool/link/response_text.h"
#include "config-tool/model/transfer_texts.h"
#include "tests/model/command_fixture.h"

namespace {

using test::Bytes;
using Log = std::vector<std::string>;

const std::string kLoadPrompt =
    std::string("ask ") + model::kLoadLead + model::kRemoteModeReminder;
const std::string kSendPrompt =
    std::string("ask ") + model::kSendLead + model::kRemoteModeReminder;
const std::string kClockPrompt =
    std::string("ask ") + model::kClockLead + model::kRemoteModeReminder;
const std::string kUnsavedPrompt =
    std::string("ask! ") + model::kUnsavedLoadWarning;

const char* kNoAnswerHeadline = "The tester is not responding.";

class LoadCommandTest : public test::CommandTest {
 protected:
  LoadCommandTest() {
    tester.values[{0, 0}] = {'V', '4'};
    tester.values[{21, 0}] = {'A'};
  }
  void Load() { ASSERT_TRUE(doc.OnCmdMsg(model::kLoadFromTesterCommand)); }
};

TEST_F(LoadCommandTest, PromptsProgressWaitCursorAndSuccessInOrder) {
  Load();
  EXPECT_EQ(Steps(), (Log{"repaint", kLoadPrompt + " -> OK", "view 1 loading",
                            "repaint", "wait on", "wait off", "view 2",
                            "repaint",
                            std::string("show ") + model::kLoadSuccess}));
  EXPECT_EQ(HeldKeys(), (std::vector<std::string>{"11.0", "0.0", "21.0"}));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.loading());
  EXPECT_EQ(doc.updateCount(), 2);
  // The session is over and the port given back.
  EXPECT_FALSE(doc.link().sessionOpen());
  EXPECT_FALSE(doc.link().portOpen());
  // A load keeps the document's path and title.
  EXPECT_EQ(doc.GetTitle(), CDocument::kUntitled);
}

TEST_F(LoadCommandTest, UnsavedLoadIsConfirmedFirst) {
  Load();
  ui.events.clear();
  tester.values[{21, 1}] = {'B'};
  commands.answers = {false};  // keep the unsaved load
  Load();
  EXPECT_EQ(Steps(), Log{kUnsavedPrompt + " -> Cancel"});
  EXPECT_EQ(HeldKeys().size(), 3u);
  EXPECT_EQ(doc.updateCount(), 2);

  ui.events.clear();
  commands.answers = {true, true};
  Load();
  ASSERT_GE(Steps().size(), 3u);
  EXPECT_EQ(Steps()[0], kUnsavedPrompt + " -> OK");
  EXPECT_EQ(Steps()[1], "repaint");
  EXPECT_EQ(Steps()[2], kLoadPrompt + " -> OK");
  EXPECT_EQ(HeldKeys().back(), "21.1");
}

TEST_F(LoadCommandTest, CancelAtTheRemoteModePromptLeavesAllAlone) {
  OpenRecords({{11, 0, Bytes(7, 1)}, {20, 0, {1}}});
  commands.answers = {false};
  Load();
  EXPECT_EQ(Steps(), (Log{"repaint", kLoadPrompt + " -> Cancel"}));
  EXPECT_EQ(HeldKeys(), (std::vector<std::string>{"11.0", "20.0"}));
  EXPECT_EQ(doc.updateCount(), 0);
  EXPECT_TRUE(port.calls.empty());  // the port was never opened
}

// What a failed load leaves: the records read before the failure (none
// when no session opened) and the modified flag as it was.
TEST_F(LoadCommandTest, FailuresShowTheLinksTextAndKeepTheModifiedFlag) {
  const struct {
    const char* name;
    bool modifiedBefore;
    bool testerOff;
    std::vector<std::string> held;
    std::string textStart;
  } cases[] = {
      {"no tester, unsaved load before", true, true, {}, kNoAnswerHeadline},
      {"no tester, file before", false, true, {}, kNoAnswerHeadline},
      {"site name unanswered",
       false,
       false,
       {"11.0", "0.0", "21.0"},
       "No valid response received for the 'get site name (instance "
       "31.0)' command."},
  };
  const auto testerAnswers = port.onRequest;
  tester.silentOn = {{31, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenRecords({{11, 0, Bytes(7, 1)}, {20, 0, {1}}});
    doc.SetModifiedFlag(c.modifiedBefore);
    port.onRequest = c.testerOff ? nullptr : testerAnswers;
    ui.events.clear();
    const int countBefore = doc.updateCount();
    Load();
    const Log steps = Steps();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.back().rfind(std::string("show! ") + c.textStart, 0), 0u)
        << steps.back();
    EXPECT_EQ(steps[steps.size() - 2], "repaint");
    EXPECT_EQ(steps[steps.size() - 3],
              "view " + std::to_string(countBefore + 2));
    EXPECT_EQ(HeldKeys(), c.held);
    EXPECT_EQ(doc.IsModified(), c.modifiedBefore);
    EXPECT_FALSE(doc.loading());
    EXPECT_FALSE(doc.link().portOpen());
  }
}

class SendCommandTest : public test::CommandTest {
 protected:
  SendCommandTest() {
    // The tester holds the instances the send writes.
    tester.values[{20, 0}] = {0};
    for (uint8_t i = 0; i < 2; ++i) tester.values[{21, i}] = Bytes(21, 0);
    tester.values[{31, 0}] = Bytes(21, 0);
    OpenRecords({{11, 0, Bytes(7, 1)},
                 {0, 0, {'V'}},
                 {20, 0, {1}},
                 {21, 0, {'A'}},
                 {21, 1, {'B'}},
                 {31, 0, {'S'}}});
  }
  void Send() { ASSERT_TRUE(doc.OnCmdMsg(model::kSendToTesterCommand)); }
  static void ChooseUsersAndSites(model::ItemFlags& selected) {
    selected[20] = selected[21] = selected[31] = true;
  }
};

TEST_F(SendCommandTest, DialogPromptProgressAndSuccessInOrder) {
  commands.choose = ChooseUsersAndSites;
  Send();
  EXPECT_EQ(Steps(), (Log{"choose", "repaint", kSendPrompt + " -> OK",
                            "view 1 sending", "repaint", "wait on", "wait off",
                            "view 2", "repaint",
                            std::string("show ") + model::kSendSuccess}));
  EXPECT_EQ(tester.writes.size(), 4u);
  EXPECT_EQ(tester.stores, 1);
  // The dialog saw this send's sendable items.
  EXPECT_TRUE(doc.sendable(21));
  EXPECT_FALSE(doc.sendable(0));
  // A send changes nothing in the document.
  EXPECT_EQ(HeldKeys().size(), 6u);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.sending());
  EXPECT_FALSE(doc.link().portOpen());
}

TEST_F(SendCommandTest, TheChoiceIsKeptOnlyFromAnOkOfTheDialog) {
  // Cancel in the dialog: nothing asked, nothing sent, no choice kept.
  commands.choose = nullptr;
  Send();
  EXPECT_EQ(Steps(), Log{"choose"});
  EXPECT_FALSE(doc.selected(21));
  EXPECT_TRUE(port.calls.empty());

  // OK, then Cancel at the REMOTE MODE prompt: the choice stays.
  ui.events.clear();
  commands.choose = ChooseUsersAndSites;
  commands.answers = {false};
  Send();
  EXPECT_EQ(Steps(), (Log{"choose", "repaint", kSendPrompt + " -> Cancel"}));
  EXPECT_TRUE(doc.selected(21));
  EXPECT_TRUE(port.calls.empty());
  EXPECT_EQ(doc.updateCount(), 0);

  // The next send offers the kept choice, also after another file opened.
  OpenRecords({{11, 0, Bytes(7, 2)}, {21, 0, {'C'}}});
  commands.choose = [](model::ItemFlags& selected) { selected[31] = false; };
  Send();
  ASSERT_EQ(commands.offered.size(), 3u);
  EXPECT_TRUE(commands.offered[2][20] && commands.offered[2][21] &&
              commands.offered[2][31]);
  EXPECT_FALSE(doc.selected(31));
  EXPECT_EQ(tester.writes.size(), 1u);
}

TEST_F(SendCommandTest, AStoreAnsweredFirstWithInterimAcksEndsInSuccess) {
  commands.choose = ChooseUsersAndSites;
  tester.interimAcks = 2;
  tester.storeSilence = 3;
  Send();
  EXPECT_EQ(Steps().back(), std::string("show ") + model::kSendSuccess);
  EXPECT_EQ(tester.stores, 1);
}

TEST_F(SendCommandTest, FailedWritesAndARefusedStoreEndWithAnExclamation) {
  commands.choose = ChooseUsersAndSites;
  tester.nakOn[{21, 1}] = {krp::kNakReadOnly};
  Send();
  EXPECT_EQ(Steps().back(),
            "show! Warning: failed to update 1 item.\r\n\r\nThe attached "
            "tester may be of a different type or running a different "
            "software version.\r\n\r\nPlease check the tester to ensure that "
            "it is configured as required.");

  ui.events.clear();
  tester.finalStoreCode = krp::kNak;
  tester.finalStoreData = {krp::kNakReadOnly};
  Send();
  EXPECT_EQ(Steps().back().rfind("show! The PAT tester rejected the 'save "
                                 "system configuration' request.\r\n\r\n",
                                 0),
            0u)
      << Steps().back();
}

class ClockCommandTest : public test::CommandTest {
 protected:
  void SetClock() { ASSERT_TRUE(doc.OnCmdMsg(model::kSetTesterClockCommand)); }
};

TEST_F(ClockCommandTest, SuccessAndFailureBothShowTheExclamation) {
  SetClock();
  EXPECT_EQ(Steps(), (Log{kClockPrompt + " -> OK", "repaint", "wait on",
                            "wait off",
                            std::string("show! ") + model::kClockSuccess}));
  ASSERT_EQ(tester.writes.size(), 1u);
  EXPECT_EQ(tester.writes[0].data, (Bytes{0x07, 0xE9, 3, 7, 14, 5, 9}));

  ui.events.clear();
  port.onRequest = nullptr;
  SetClock();
  EXPECT_EQ(Steps().back().rfind(std::string("show! ") + kNoAnswerHeadline, 0),
            0u);
  // The clock never touches the document.
  EXPECT_EQ(doc.updateCount(), 0);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.link().portOpen());
}

TEST_F(ClockCommandTest, CancelSendsNothing) {
  commands.answers = {false};
  SetClock();
  EXPECT_EQ(Steps(), Log{kClockPrompt + " -> Cancel"});
  EXPECT_TRUE(port.calls.empty());
}

TEST_F(ClockCommandTest, FileCommandsGoThroughTheTemplate) {
  // The open shows what the document holds afterwards, whatever the user
  // did in the dialog: opened, cancelled or refused.
  docTemplate.onFileOpen = [this] { OpenRecords({{20, 0, {1}}}); };
  EXPECT_TRUE(doc.OnCmdMsg(model::kOpenConfigFileCommand));
  docTemplate.onFileOpen = nullptr;
  EXPECT_TRUE(doc.OnCmdMsg(model::kOpenConfigFileCommand));
  EXPECT_EQ(Steps(), (Log{"file open", "view 1", "file open", "view 2"}));
  EXPECT_EQ(HeldKeys(), std::vector<std::string>{"20.0"});

  ui.events.clear();
  EXPECT_TRUE(doc.OnCmdMsg(model::kSaveAsCommand));
  EXPECT_EQ(Steps(), Log{"save as"});
  EXPECT_EQ(docTemplate.savedDocument, &doc);
}

TEST_F(ClockCommandTest, OtherCommandsAndTransfersWithoutAUserAreNotTaken) {
  EXPECT_FALSE(doc.OnCmdMsg(1006));
  EXPECT_FALSE(doc.OnCmdMsg(57665));  // the application's exit
  doc.SetCommandUi(nullptr);
  for (unsigned id : {1007u, 1010u, 1011u}) EXPECT_FALSE(doc.OnCmdMsg(id));
  EXPECT_TRUE(ui.events.empty());
  EXPECT_TRUE(port.calls.empty());
}

}  // namespace
