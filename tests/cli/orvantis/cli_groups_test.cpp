// The send's choice of groups on the command line: what --groups accepts,
// and which items a choice selects, item 13 only in bare-board mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "config-tool/cli/cli_document.h"
#include "config-tool/cli/send_selection.h"
#include "config-tool/model/cfg_format.h"

namespace {

// "all" or a comma list of digits 1 to 8 is accepted; repeats collapse and order does not matter.
// Empty items, other numbers, multi-digit numbers, uppercase, spaces and ranges are refused, and
// every refusal must fill in the error text.
TEST(CliGroups, ParseAcceptsAllOrAListOfOneToEight) {
  const struct {
    const char* text;
    const char* groups;  // the chosen group numbers; nullptr: refused
  } cases[] = {
      {"all", "12345678"}, {"1", "1"},       {"8,1,3", "138"},
      {"2,2", "2"},        {"0", nullptr},   {"9", nullptr},
      {"", nullptr},       {"1,", nullptr},  {",1", nullptr},
      {"1,,2", nullptr},   {"12", nullptr},  {"ALL", nullptr},
      {" 1", nullptr},     {"1-3", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    cli::GroupSet groups;
    std::string error;
    const bool parsed = cli::ParseGroups(c.text, groups, error);
    ASSERT_EQ(parsed, c.groups != nullptr) << error;
    if (!parsed) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    // Walking the bits from low to high gives the chosen groups in ascending order, so "8,1,3"
    // yields "138".
    std::string chosen;
    for (size_t g = 0; g < groups.size(); ++g)
      if (groups.test(g)) chosen += std::to_string(g);
    EXPECT_EQ(chosen, c.groups);
  }
}

// The fixture writes a config file under a random name holding nine empty records, keyed by item
// and instance, with item 21 present twice. The destructor deletes the file.
class SelectGroupsTest : public ::testing::Test {
 protected:
  SelectGroupsTest() {
    std::random_device random;
    path = (std::filesystem::temp_directory_path() /
            ("cli_groups_" + std::to_string(random()) + ".cfg"))
               .string();
    model::ItemRecordList records;
    const uint8_t items[][2] = {{11, 0}, {0, 0},  {20, 0}, {21, 0}, {21, 1},
                                {31, 0}, {33, 0}, {13, 0}, {99, 0}};
    for (const auto& key : items)
      records.Append(model::ItemRecordPtr(
          model::ItemRecord::Create(key[0], key[1], nullptr, 0)));
    std::string error;
    EXPECT_TRUE(model::WriteConfigFile(path, records, error)) << error;
  }
  ~SelectGroupsTest() override { std::filesystem::remove(path); }

  std::string path;
};

// Each case opens the file in a fresh CliDocument and computes what is sendable before selecting.
// SelectGroups returns the chosen groups' descriptions with item counts, and both instances of
// item 21 count toward "2 items". Group 8 selects item 13 only in bare-board mode, and groups 4 to
// 7 find nothing among these records.
TEST_F(SelectGroupsTest, ChoosesTheSendableItemsOfTheGroups) {
  const struct {
    const char* groups;
    bool bareBoard;
    std::vector<std::string> chosen;
    std::vector<int> selected;  // of the items held
  } cases[] = {
      {"1",
       false,
       {"Set currently selected user (1 item)", "Set user names (2 items)"},
       {20, 21}},
      {"3,2",
       false,
       {"Set site names (1 item)", "Set location names (1 item)"},
       {31, 33}},
      {"8", false, {}, {}},
      {"8", true, {"Set bareboard testing calibration (1 item)"}, {13}},
      {"4,5,6,7", false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.groups) + (c.bareBoard ? " bare-board" : ""));
    cli::TransferOptions options;
    options.bareBoard = c.bareBoard;
    cli::CliDocument cli(options);
    ASSERT_TRUE(cli.doc().OnOpenDocument(path.c_str()));
    cli.doc().ComputeSendable();
    cli::GroupSet groups;
    std::string error;
    ASSERT_TRUE(cli::ParseGroups(c.groups, groups, error));
    EXPECT_EQ(cli::SelectGroups(cli.doc(), groups, cli.BareBoardTest()),
              c.chosen);
    std::vector<int> selected;
    // Selection is checked item by item in ascending order, so the expected lists must be
    // ascending too.
    for (int item : {0, 11, 13, 20, 21, 31, 33, 99})
      if (cli.doc().selected(static_cast<uint8_t>(item)))
        selected.push_back(item);
    EXPECT_EQ(selected, c.selected);
  }
}

}  // namespace
