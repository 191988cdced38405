// What the main form shows for the document, case by case in the order
// they apply: a running load or send wins over the summary.
#include <gtest/gtest.h>

#include "config-tool/model/form_summary.h"
#include "tests/model/command_fixture.h"

namespace {

using test::Bytes;

// The form's state as the view saw it at each update of a transfer.
class FormView : public CView {
 public:
  // Called at each document update, so a transfer leaves one entry per update it sends.
  void OnUpdate(CView*, intptr_t, CObject*) override {
    const model::FormSummary shown = model::ChooseFormSummary(
        *static_cast<const model::CConfigDoc*>(GetDocument()));
    // Twelve characters are enough to tell the progress texts from the summary; a shorter text is
    // kept whole.
    seen.push_back(shown.text.substr(0, 12) +
                   (shown.showSaveAndSend ? " +buttons" : ""));
  }
  std::vector<std::string> seen;
};

class FormSummaryTest : public test::CommandTest {
 protected:
  // Adding the view lets the transfers' updates reach OnUpdate.
  FormSummaryTest() { doc.AddView(&form); }
  FormView form;
};

TEST_F(FormSummaryTest, WithoutAValidConfigurationDateTheFormShowsNone) {
  const struct {
    const char* name;
    std::vector<test::RecordSpec> records;
  } cases[] = {
      {"empty", {}},
      {"no date record", {{20, 0, {1}}, {0, 0, {'V'}}}},
      {"date of 6 bytes", {{11, 0, Bytes(6, 1)}, {20, 0, {1}}}},
      {"date of 8 bytes", {{11, 0, Bytes(8, 1)}}},
      {"date under instance 1", {{11, 1, Bytes(7, 1)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reopens the document, so no records carry over from the case before.
    OpenRecords(c.records);
    const model::FormSummary shown = model::ChooseFormSummary(doc);
    EXPECT_EQ(shown.text, "None");
    EXPECT_FALSE(shown.showSaveAndSend);
  }
}

TEST_F(FormSummaryTest, ADatedConfigurationShowsItsSummaryAndTheButtons) {
  // Item 12 instance 2 is absent and not needed. Items 1 and 2 are missing, so their lines are
  // left out. "V4" stops at the first NUL.
  OpenRecords({{11, 0, {0x07, 0xDC, 3, 5, 9, 7, 45}},
               {12, 0, {2}},
               {12, 1, {7}},
               {12, 3, {9}},
               {0, 0, {'V', '4', 0, 0}}});
  const model::FormSummary shown = model::ChooseFormSummary(doc);
  EXPECT_EQ(shown.text,
            "Configuration date: 05:03:2012  09:07\r\n"
            "Tester OEM codes: HW=7 SW=9 OEM=2\r\n"
            "Tester software version: V4\r\n");
  EXPECT_TRUE(shown.showSaveAndSend);
}

TEST_F(FormSummaryTest, TransfersShowTheirProgressTextWhileTheyRun) {
  tester.values[{0, 0}] = {'V'};
  ASSERT_TRUE(doc.OnCmdMsg(model::kLoadFromTesterCommand));
  // The choose callback picks only item 21 for the send.
  commands.choose = [](model::ItemFlags& selected) { selected[21] = true; };
  ASSERT_TRUE(doc.OnCmdMsg(model::kSendToTesterCommand));
  // Loading hides the buttons, sending keeps them; the summary returns.
  EXPECT_EQ(form.seen,
            (std::vector<std::string>{"...loading c", "Configuratio +buttons",
                                      "...sending c +buttons",
                                      "Configuratio +buttons"}));
  EXPECT_EQ(std::string(model::kLoadingText),
            "...loading configuration from tester...\r\n\r\n...this may take "
            "up to 30 seconds to complete...");
}

}  // namespace
