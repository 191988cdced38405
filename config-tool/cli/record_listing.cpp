/*
 * Formats one record as a line: a fixed-width head of name, item, instance and length, then the
 * value as quoted text or in hex. The catalogue decides both the name and whether an item is text,
 * and the date-and-time item has a name of its own.
 */
#include "config-tool/cli/record_listing.h"

#include <algorithm>
#include <cstdio>

#include "config-tool/link/tester_link.h"
#include "config-tool/model/item_catalogue.h"
#include "config-tool/model/item_record.h"

namespace cli {
namespace {

const char* NameOf(uint8_t item) {
  if (item == model::kDateTimeItem) return "date and time";
  const model::CatalogueEntry* row = model::FindCatalogueEntry(item);
  return row != nullptr ? row->shortName : "unknown item";
}

bool IsTextItem(uint8_t item) {
  const model::CatalogueEntry* row = model::FindCatalogueEntry(item);
  return row != nullptr && row->getCommand == krp::kGetText;
}

std::string Hex(const uint8_t* data, size_t length) {
  if (length == 0) return "(empty)";
  std::string text;
  // The buffer has room for a space, two hex digits and the terminator; only the first byte goes
  // without a space, so {0x07, 0xA0} gives 07 A0.
  char byte[4];
  for (size_t i = 0; i < length; ++i) {
    std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", data[i]);
    text += byte;
  }
  return text;
}

// Printable characters as they are, quotes and backslashes escaped, the
// rest as \xNN; the whole in double quotes.
std::string Quoted(const uint8_t* begin, const uint8_t* end) {
  std::string text = "\"";
  for (const uint8_t* c = begin; c != end; ++c) {
    if (*c == '"' || *c == '\\') {
      text += '\\';
      text += static_cast<char>(*c);
    } else if (*c >= 0x20 && *c < 0x7F) {
      text += static_cast<char>(*c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", *c);
      text += escaped;
    }
  }
  return text + "\"";
}

std::string ValueText(const model::ItemRecord& record) {
  const uint8_t* begin = record.data();
  const uint8_t* end = begin + record.length();
  if (!IsTextItem(record.item())) return Hex(begin, record.length());
  const uint8_t* nul = std::find(begin, end, 0);
  // With no NUL at all, nul equals end and the empty range counts as padded, so the whole record
  // is quoted.
  const bool padded = std::all_of(nul, end, [](uint8_t c) { return c == 0; });
  return padded ? Quoted(begin, nul) : Hex(begin, record.length());
}

}  // namespace

std::string FormatRecordLine(const model::ItemRecord& record) {
  char head[80];
  // The name is left-aligned in 34 columns, the item right-aligned in 3, the instance left-aligned
  // in 3 and the length right-aligned in 3.
  std::snprintf(head, sizeof head, "%-34s %3u.%-3u %3u  ",
                NameOf(record.item()), static_cast<unsigned>(record.item()),
                static_cast<unsigned>(record.instance()),
                static_cast<unsigned>(record.length()));
  return head + ValueText(record);
}

}  // namespace cli
