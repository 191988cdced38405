// The identity lines of the summary: which parts show, in which order, and
// how stored texts end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/identity_summary.h"

namespace {

using cli::ItemValue;

// A fixed-width record: the text's bytes then zeros, e.g. Text("KT1", 12) gives K, T, 1 and nine
// zeros.
std::vector<uint8_t> Text(const std::string& text, size_t width) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.resize(width, 0);
  return bytes;
}

TEST(IdentitySummaryTest, PartsInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<ItemValue> values;
    std::string want;
  };
  // Item 12 instances 1, 3 and 0 are expected as HW, SW and OEM; items 0, 1 and 2 instance 0 as
  // software, hardware and serial. Whatever the stored order, the OEM line comes first and shows
  // even when empty, and only an OEM record's first byte is shown.
  const Case cases[] = {
      {"nothing", {}, "Tester OEM codes:\n"},
      {"all, stored in another order",
       {{2, 0, Text("KT1", 12)},
        {12, 3, {9}},
        {0, 0, Text("V1", 16)},
        {12, 0, {2}},
        {1, 0, Text("PCB", 16)},
        {12, 1, {7}},
        {12, 2, {5}}},
       "Tester OEM codes: HW=7 SW=9 OEM=2\n"
       "Tester software version: V1\n"
       "Tester hardware version: PCB\n"
       "Tester serial number: KT1\n"},
      {"OEM code alone, with more bytes",
       {{12, 0, {200, 1}}},
       "Tester OEM codes: OEM=200\n"},
      {"an OEM record without data shows nothing",
       {{12, 1, {}}, {12, 3, {4}}},
       "Tester OEM codes: SW=4\n"},
      {"only the serial number",
       {{2, 0, Text("A", 2)}},
       "Tester OEM codes:\nTester serial number: A\n"},
      {"other instances of the texts are not shown",
       {{0, 1, Text("V9", 4)}},
       "Tester OEM codes:\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cli::FormatIdentitySummary(c.values, "\n"), c.want) << c.name;
  }
}

TEST(IdentitySummaryTest, TextsEndAtTheFirstNulOrTheRecord) {
  const std::vector<ItemValue> values = {
      {0, 0, {'V', '2', 0, 'X', 0}},  // stops at the first NUL
      {1, 0, {'F', 'U', 'L', 'L'}},   // no NUL: the whole record
      {2, 0, {}},                     // empty record: an empty text
  };
  // The given line end, here "\r\n", follows every line, the last included.
  EXPECT_EQ(cli::FormatIdentitySummary(values, "\r\n"),
            "Tester OEM codes:\r\n"
            "Tester software version: V2\r\n"
            "Tester hardware version: FULL\r\n"
            "Tester serial number: \r\n");
}

}  // namespace
