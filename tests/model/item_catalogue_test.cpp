// The item catalogue: its rows, their order, and lookup by identifier.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "config-tool/model/item_catalogue.h"

namespace {

using model::CatalogueEntry;

TEST(ItemCatalogue, FortyOneRowsThenTheAllZeroRow) {
  // CatalogueRows leaves out the terminating row, which ItemCatalogue still holds at index 41.
  ASSERT_EQ(model::CatalogueRows().size(), 41u);
  for (const CatalogueEntry& row : model::CatalogueRows()) {
    // The get command is nonzero on every real row, which is how the zero row tells itself apart.
    EXPECT_NE(row.getCommand, 0) << "row of item " << int{row.item};
  }
  const CatalogueEntry& end = model::ItemCatalogue[41];
  EXPECT_EQ(end.getCommand, 0);
  EXPECT_EQ(end.item, 0);
  EXPECT_EQ(end.highestInstance, 0);
  EXPECT_EQ(end.shortName, nullptr);
  EXPECT_EQ(end.group, 0u);
  EXPECT_EQ(end.description, nullptr);
}

// The table order is the load order, not the order of the identifiers.
TEST(ItemCatalogue, RowsAreInLoadOrder) {
  std::vector<int> items;
  for (const CatalogueEntry& row : model::CatalogueRows()) {
    items.push_back(row.item);
  }
  // The order only partly follows the identifiers: 67 comes before 48, and 13 comes last.
  const std::vector<int> expected = {0,  1,  2,  12, 20, 21, 22, 23, 24, 30, 31,
                                     32, 33, 35, 36, 37, 67, 48, 54, 55, 64, 46,
                                     51, 49, 50, 68, 42, 69, 47, 58, 56, 57, 62,
                                     45, 44, 63, 52, 53, 65, 66, 13};
  EXPECT_EQ(items, expected);
}

// The set command is checked through SetCommandOf rather than a field of the row. In every case
// listed it is the get command plus one.
TEST(ItemCatalogue, SelectedRowsCarryTheirFields) {
  const struct {
    size_t row;
    uint8_t getCommand, setCommand, item, highestInstance;
    uint32_t group;
    const char* shortName;
    const char* description;
  } cases[] = {
      {0, 0x20, 0x21, 0, 0, 0, "software version", nullptr},
      {3, 0x22, 0x23, 12, 255, 0, "OEM code", nullptr},
      {4, 0x22, 0x23, 20, 0, 1, "currently selected user",
       "Set currently selected user"},
      {5, 0x20, 0x21, 21, 255, 1, "user name", "Set user names"},
      {16, 0x26, 0x27, 67, 255, 4, "extio test settings",
       "Set all extio test settings"},
      {26, 0x26, 0x27, 42, 1, 6, "download settings",
       "Set download configuration"},
      {35, 0x22, 0x23, 63, 1, 7, "dc ramp down time",
       "Set minimum DC ramp down times"},
      {40, 0x26, 0x27, 13, 255, 8, "bareboard testing calibration",
       "Set bareboard testing calibration"},
  };
  for (const auto& c : cases) {
    const CatalogueEntry& row = model::ItemCatalogue[c.row];
    EXPECT_EQ(row.getCommand, c.getCommand) << c.row;
    // The row index is streamed into each message to show which case failed.
    EXPECT_EQ(model::SetCommandOf(row), c.setCommand) << c.row;
    EXPECT_EQ(row.item, c.item) << c.row;
    EXPECT_EQ(row.highestInstance, c.highestInstance) << c.row;
    EXPECT_EQ(row.group, c.group) << c.row;
    EXPECT_STREQ(row.shortName, c.shortName) << c.row;
    EXPECT_STREQ(row.description, c.description) << c.row;
  }
}

TEST(ItemCatalogue, OnlyItems42And63StopAfterInstanceOne) {
  std::set<int> twoInstances;
  for (const CatalogueEntry& row : model::CatalogueRows()) {
    // Only 0, 1 or the open-ended marker is allowed as a highest instance, and only items 42 and
    // 63 use 1.
    EXPECT_TRUE(row.highestInstance == 0 || row.highestInstance == 1 ||
                row.highestInstance == model::kOpenEndedList)
        << int{row.item};
    if (row.highestInstance == 1) twoInstances.insert(row.item);
  }
  EXPECT_EQ(twoInstances, (std::set<int>{42, 63}));
}

// Identity rows (and only they) are group 0 without a description; every
// other row is offered in a group 1 to 8 with a caption beginning "Set ".
TEST(ItemCatalogue, GroupsAndDescriptions) {
  std::set<uint32_t> groups;
  uint32_t previous = 0;
  for (size_t i = 0; i < model::CatalogueRows().size(); ++i) {
    const CatalogueEntry& row = model::CatalogueRows()[i];
    // Groups never go down along the table, so each group is one block of rows.
    EXPECT_GE(row.group, previous) << "groups come in blocks, row " << i;
    previous = row.group;
    // The identity rows are taken to be the first four rows of the table.
    const bool identity = i < 4;
    if (identity) {
      EXPECT_EQ(row.group, model::kIdentityGroup) << i;
      EXPECT_EQ(row.description, nullptr) << i;
      continue;
    }
    groups.insert(row.group);
    ASSERT_NE(row.description, nullptr) << i;
    EXPECT_EQ(std::strncmp(row.description, "Set ", 4), 0) << i;
  }
  // A set of kGroupCount distinct groups whose smallest is 1 and largest is kGroupCount must
  // contain every group from 1 to kGroupCount.
  EXPECT_EQ(groups.size(), model::kGroupCount);
  EXPECT_EQ(*groups.begin(), 1u);
  EXPECT_EQ(*groups.rbegin(), model::kGroupCount);
  const uint8_t identityItems[] = {
      model::kSoftwareVersionItem, model::kHardwareVersionItem,
      model::kSerialNumberItem, model::kOemCodeItem};
  // Confirms that the identity constants name rows of group 0.
  for (uint8_t item : identityItems) {
    ASSERT_NE(model::FindCatalogueEntry(item), nullptr);
    EXPECT_EQ(model::FindCatalogueEntry(item)->group, model::kIdentityGroup);
  }
}

TEST(ItemCatalogue, LookupFindsEachRowAndNothingElse) {
  int found = 0;
  // Every possible identifier is tried. Each row found must have that item and lie inside the 41
  // real rows, never at the terminator.
  for (int item = 0; item < 256; ++item) {
    const CatalogueEntry* row =
        model::FindCatalogueEntry(static_cast<uint8_t>(item));
    if (row == nullptr) continue;
    ++found;
    EXPECT_EQ(row->item, item);
    EXPECT_GE(row, model::ItemCatalogue);
    EXPECT_LT(row, model::ItemCatalogue + 41);
  }
  // Identifiers are unique, so the 41 rows give 41 identifiers.
  EXPECT_EQ(found, 41);
  // The date-and-time item has no row; item 0 is found as the first row,
  // not as the all-zero row that ends the table.
  EXPECT_EQ(model::FindCatalogueEntry(model::kDateTimeItem), nullptr);
  // Both row 0 and the terminator have item 0, so the lookup must give the first row.
  EXPECT_EQ(model::FindCatalogueEntry(0), &model::ItemCatalogue[0]);
}

TEST(ItemCatalogue, BareBoardRowTakesPartOnlyWithTheSettingValue) {
  const CatalogueEntry* bareBoard =
      model::FindCatalogueEntry(model::kBareBoardItem);
  ASSERT_NE(bareBoard, nullptr);
  EXPECT_EQ(bareBoard, &model::ItemCatalogue[40]);
  // Only this exact value switches the row on. Neighbours on either side and its negation leave it
  // off.
  EXPECT_EQ(model::kBareBoardTestEnabled, 5170392);
  const struct {
    int setting;
    bool bareBoardTakesPart;
  } cases[] = {{0, false},
               {5170391, false},
               {5170393, false},
               {-5170392, false},
               {5170392, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(model::RowTakesPart(*bareBoard, c.setting), c.bareBoardTakesPart)
        << c.setting;
    // Every other row takes part whatever the setting.
    for (size_t i = 0; i < 40; ++i) {
      EXPECT_TRUE(model::RowTakesPart(model::ItemCatalogue[i], c.setting));
    }
  }
}

}  // namespace
