/*
 * Turns a command-line group list into the document's item selection. ParseGroups fills a GroupSet
 * from "all" or from a comma list of digits. SelectGroups then writes a selected flag for every
 * catalogue row, so a new call replaces the old selection. It then walks the document's sendable
 * entries and keeps the texts of those left selected.
 */
#include "config-tool/cli/send_selection.h"

#include <sstream>

#include "config-tool/model/config_doc.h"

namespace cli {

bool ParseGroups(const std::string& text, GroupSet& groups,
                 std::string& error) {
  groups.reset();
  // "all" sets every bit and then clears the identity group, so only groups 1 to kGroupCount
  // remain.
  if (text == "all") {
    groups.set();
    groups.reset(model::kIdentityGroup);
    return true;
  }
  std::istringstream list(text);
  std::string part;
  while (std::getline(list, part, ',')) {
    // Each part must be exactly one digit from '1' to '0' + kGroupCount, so "10", "0" and the
    // empty part in "1,,2" are all rejected.
    if (part.size() != 1 || part[0] < '1' ||
        part[0] > static_cast<char>('0' + model::kGroupCount)) {
      error = "'" + part +
              "' is not a group: give all, or numbers 1 to 8 "
              "separated by commas";
      return false;
    }
    // A repeated group such as "2,2" only sets the same bit again.
    groups.set(static_cast<size_t>(part[0] - '0'));
  }
  // An empty list, or one that ends in a comma, names nothing.
  if (groups.none() || text.back() == ',') {
    error = "no group given: give all, or numbers 1 to 8 separated by commas";
    return false;
  }
  return true;
}

std::vector<std::string> SelectGroups(model::CConfigDoc& doc,
                                      const GroupSet& groups,
                                      int bareBoardTest) {
  for (const model::CatalogueEntry& row : model::CatalogueRows()) {
    // Rows outside the chosen groups are written false, so earlier selections do not carry over.
    doc.SetSelected(row.item, groups.test(row.group) &&
                                  model::RowTakesPart(row, bareBoardTest));
  }
  std::vector<std::string> chosen;
  int rowIndex = 0;
  int item = 0;
  std::string text;
  while (doc.NextSendableEntry(rowIndex, item, text) != 0) {
    if (doc.selected(static_cast<uint8_t>(item))) chosen.push_back(text);
  }
  return chosen;
}

}  // namespace cli
