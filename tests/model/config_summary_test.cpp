// The summary lines: the configuration date, which identity parts show, in
// which order, and how stored texts end.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config-tool/model/config_summary.h"
#include "tests/model/cfg_fixture.h"

namespace {

using test::Bytes;

// One record for a case: its item, its instance and its stored bytes.
struct Value {
  uint8_t item;
  uint8_t instance;
  Bytes data;
};

// Appends the records in the order given, so a case can store them out of display order and show
// that the output order comes from the formatter, not from storage.
model::ItemRecordList ListOf(const std::vector<Value>& values) {
  model::ItemRecordList records;
  for (const Value& v : values)
    test::Append(records, v.item, v.instance, v.data);
  return records;
}

// Pads the text with NULs to a fixed width. For example, "KT1" at width 12 gives three letters and
// nine zero bytes. A width below the text length cuts the text.
Bytes Text(const std::string& text, size_t width) {
  Bytes bytes(text.begin(), text.end());
  bytes.resize(width, 0);
  return bytes;
}

// The OEM codes line always comes first, even when empty. Item 12 shows instance 1 as HW, 3 as SW
// and 0 as OEM, in that order; instance 2 is never shown. Only the first data byte is used, so
// {200, 1} shows as 200. The text lines follow as software (item 0), hardware (item 1) and serial
// (item 2), each only when stored at instance 0.
TEST(ConfigSummaryTest, IdentityPartsInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<Value> values;
    std::string want;
  };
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
    // The line ending is passed in, so the same records give "\n" here and "\r\n" below.
    EXPECT_EQ(model::FormatIdentityLines(ListOf(c.values), "\n"), c.want)
        << c.name;
  }
}

// A stored text ends at its first NUL byte, or at the record's end when it has no NUL. An empty
// record still gives its line, with nothing after the colon.
TEST(ConfigSummaryTest, TextsEndAtTheFirstNulOrTheRecord) {
  const auto records = ListOf({
      {0, 0, {'V', '2', 0, 'X', 0}},  // stops at the first NUL
      {1, 0, {'F', 'U', 'L', 'L'}},   // no NUL: the whole record
      {2, 0, {}},                     // empty record: an empty text
  });
  EXPECT_EQ(model::FormatIdentityLines(records, "\r\n"),
            "Tester OEM codes:\r\n"
            "Tester software version: V2\r\n"
            "Tester hardware version: FULL\r\n"
            "Tester serial number: \r\n");
}

TEST(ConfigSummaryTest, DateLineLeadsAndOnlyASevenByteDateCounts) {
  // 5 March 2012, 09:07:45; the seconds are not shown.
  const Bytes date = {0x07, 0xDC, 3, 5, 9, 7, 45};
  // The date record is stored second yet its line comes first. The year is the first two bytes,
  // high byte first; then come month, day, hour and minute. The seventh byte, the seconds, is
  // dropped, and the line reads day:month:year, two spaces, hours:minutes.
  const auto dated = ListOf({{12, 0, {2}}, {11, 0, date}, {0, 0, {'V'}}});
  EXPECT_EQ(model::FormatConfigurationSummary(dated, "\r\n"),
            "Configuration date: 05:03:2012  09:07\r\n"
            "Tester OEM codes: OEM=2\r\n"
            "Tester software version: V\r\n");

  // Each case lacks a valid date: none at all, a wrong length on either side of seven bytes, or a
  // date at an instance other than 0.
  const struct {
    const char* name;
    std::vector<Value> values;
  } undated[] = {
      {"no records", {}},
      {"identity without a date", {{0, 0, {'V'}}}},
      {"date of 6 bytes", {{11, 0, Bytes(6, 1)}}},
      {"date of 8 bytes", {{11, 0, Bytes(8, 1)}}},
      {"date under another instance", {{11, 1, date}}},
  };
  for (const auto& c : undated) {
    // Without a valid date there is no summary at all, not even the identity lines, although the
    // second case holds one.
    EXPECT_EQ(model::FormatConfigurationSummary(ListOf(c.values), "\n"),
              std::nullopt)
        << c.name;
  }
}

}  // namespace
