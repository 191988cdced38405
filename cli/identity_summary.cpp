/*
 * Builds the identity text from values read from the tester. Each part looks up its item and
 * instance with a linear search. A part whose value is absent is left out, while the heading line
 * is always written.
 */
#include "cli/identity_summary.h"

#include <algorithm>

namespace cli {
namespace {

constexpr uint8_t kOemCodeItem = 12;

// Linear search; the first value with this item and instance wins, nullptr when none matches.
const ItemValue* Find(const std::vector<ItemValue>& values, uint8_t item,
                      uint8_t instance) {
  for (const ItemValue& value : values) {
    if (value.item == item && value.instance == instance) return &value;
  }
  return nullptr;
}

void AppendOemPart(std::string& line, const std::vector<ItemValue>& values,
                   const char* label, uint8_t instance) {
  const ItemValue* value = Find(values, kOemCodeItem, instance);
  // Only the first data byte is shown, in decimal: data {7, 9} adds " HW=7".
  if (value == nullptr || value->data.empty()) return;
  line += " ";
  line += label;
  line += "=" + std::to_string(value->data[0]);
}

void AppendTextLine(std::string& text, const std::vector<ItemValue>& values,
                    const char* label, uint8_t item, const char* lineEnd) {
  const ItemValue* value = Find(values, item, 0);
  if (value == nullptr) return;
  // The text runs to the first NUL, or through all data when there is none; an empty record still
  // prints its label.
  const auto end = std::find(value->data.begin(), value->data.end(), 0);
  text += label;
  text.append(value->data.begin(), end);
  text += lineEnd;
}

}  // namespace

std::string FormatIdentitySummary(const std::vector<ItemValue>& values,
                                  const char* lineEnd) {
  // This line is always written, even with no OEM values, as "Tester OEM codes:" alone.
  std::string text = "Tester OEM codes:";
  AppendOemPart(text, values, "HW", 1);
  AppendOemPart(text, values, "SW", 3);
  AppendOemPart(text, values, "OEM", 0);
  text += lineEnd;
  AppendTextLine(text, values, "Tester software version: ", 0, lineEnd);
  AppendTextLine(text, values, "Tester hardware version: ", 1, lineEnd);
  AppendTextLine(text, values, "Tester serial number: ", 2, lineEnd);
  return text;
}

}  // namespace cli
