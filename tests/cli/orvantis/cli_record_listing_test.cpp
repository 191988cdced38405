// show's line for each record: name, address, size, and the value as text
// or in hexadecimal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config-tool/cli/record_listing.h"
#include "config-tool/model/item_record.h"

namespace {

// Each line holds the name padded to a column, then item.instance lined up on the dot, then the
// size and the value. Text is quoted up to its first zero byte, with quotes, backslashes and
// control bytes escaped. Text with bytes after its end, and any item that is not text, is shown as
// uppercase hex. Empty data shows "(empty)" or "" depending on the item.
TEST(CliRecordListing, NameAddressSizeAndValue) {
  const struct {
    const char* name;
    uint8_t item, instance;
    std::vector<uint8_t> data;
    const char* line;
  } cases[] = {
      {"text, padded",
       21,
       3,
       {'J', ' ', 'S', 'M', 'I', 'T', 'H', 0, 0, 0},
       "user name                           21.3    10  \"J SMITH\""},
      {"text, not terminated",
       0,
       0,
       {'V', '4'},
       "software version                     0.0     2  \"V4\""},
      {"text with quotes and a control character",
       56,
       0,
       {'"', 'O', 'K', '"', '\\', 0x07, 0},
       "pass/fail label title               56.0     7  "
       "\"\\\"OK\\\"\\\\\\x07\""},
      {"text with bytes after its end is shown whole, in hex",
       37,
       1,
       {'A', 0, 'B'},
       "test sequence                       37.1     3  41 00 42"},
      {"integer item",
       12,
       1,
       {0x07},
       "OEM code                            12.1     1  07"},
      {"block item",
       42,
       0,
       {0x02, 0x08, 0xFF},
       "download settings                   42.0     3  02 08 FF"},
      {"the date",
       11,
       0,
       {0x07, 0xE9, 3, 7, 14, 5, 9},
       "date and time                       11.0     7  07 E9 03 07 0E 05 09"},
      {"unknown item, empty",
       250,
       255,
       {},
       "unknown item                       250.255   0  (empty)"},
      {"empty text",
       31,
       0,
       {},
       "site name                           31.0     0  \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty vector may give a null data() with size 0. The record is checked for null before it
    // is dereferenced.
    model::ItemRecordPtr record(
        model::ItemRecord::Create(c.item, c.instance, c.data.data(),
                                  static_cast<uint16_t>(c.data.size())));
    ASSERT_TRUE(record);
    EXPECT_EQ(cli::FormatRecordLine(*record), c.line);
  }
}

}  // namespace
