// The check boxes of the item-selection dialog: which rows get one, their
// captions, and where they stand (14-pixel lines, a 7-pixel gap above the
// first box of each group); item 13 only in bare-board mode.
#include <gtest/gtest.h>

#include "config-tool/model/item_catalogue.h"
#include "config-tool/model/select_items_layout.h"
#include "tests/model/doc_fixture.h"

namespace {

using test::Bytes;

class LayoutTest : public test::DocTest {
 protected:
  LayoutTest() {
    std::vector<test::RecordSpec> records = {
        {11, 0, Bytes(7, 1)}, {0, 0, {'V'}}, {12, 0, {3}}, {99, 0, {1}},
        {13, 0, {5}},         {20, 0, {1}},  {31, 0, {'S'}}};
    // Twelve user names, one site.
    for (uint8_t i = 0; i < 12; ++i) records.push_back({21, i, {'u'}});
    OpenRecords(records);
    doc.ComputeSendable();
  }

  // Each box as "item y text".
  std::vector<std::string> Boxes(int bareBoardTest) {
    std::vector<std::string> boxes;
    for (const model::CheckBoxRow& row :
         model::LayOutCheckBoxes(doc, bareBoardTest, selected))
      boxes.push_back(std::to_string(row.item) + " " + std::to_string(row.y) +
                      " " + row.text);
    return boxes;
  }

  model::ItemFlags selected{};
};

TEST_F(LayoutTest, BoxesStandInCatalogueOrderWithAGapBeforeEachGroup) {
  const auto* users = model::FindCatalogueEntry(21);
  const auto* sites = model::FindCatalogueEntry(31);
  const auto* board = model::FindCatalogueEntry(13);
  ASSERT_TRUE(users && sites && board);
  ASSERT_EQ(model::FindCatalogueEntry(20)->group, users->group);
  ASSERT_NE(users->group, sites->group);
  const std::string usersBox =
      std::string(users->description) + " (12 items)";
  const std::string siteBox = std::string(sites->description) + " (1 item)";
  const std::string boardBox = std::string(board->description) + " (1 item)";
  const std::string oneUser =
      std::string(model::FindCatalogueEntry(20)->description) + " (1 item)";
  // Off: identity, date and unknown items get no box, nor does item 13.
  EXPECT_EQ(Boxes(0), (std::vector<std::string>{"20 7 " + oneUser,
                                                "21 21 " + usersBox,
                                                "31 42 " + siteBox}));
  // On: item 13 is the only row of group 8, last, after its own gap.
  EXPECT_EQ(Boxes(model::kBareBoardTestEnabled),
            (std::vector<std::string>{"20 7 " + oneUser, "21 21 " + usersBox,
                                      "31 42 " + siteBox,
                                      "13 63 " + boardBox}));
  EXPECT_EQ(board->group, model::kGroupCount);
}

TEST_F(LayoutTest, WithoutBareBoardModeAnEarlierChoiceOfItem13IsDropped) {
  for (int setting : {0, 5170391, -5170392, model::kBareBoardTestEnabled}) {
    SCOPED_TRACE(setting);
    selected.fill(true);
    Boxes(setting);
    EXPECT_EQ(selected[13], setting == model::kBareBoardTestEnabled);
    EXPECT_TRUE(selected[21]);  // other flags are not the layout's business
  }
}

TEST_F(LayoutTest, NothingSendableGivesNoBoxes) {
  OpenRecords({{11, 0, Bytes(7, 1)}, {0, 0, {'V'}}});
  doc.ComputeSendable();
  EXPECT_TRUE(Boxes(model::kBareBoardTestEnabled).empty());
}

}  // namespace
