#include "config-tool/model/select_items_layout.h"

#include "config-tool/model/config_doc.h"
#include "config-tool/model/item_catalogue.h"

namespace model {

// Pulls rows from the document until NextSendableEntry returns group 0. y grows by one line per
// box, plus a gap each time the group changes. For example, groups 1, 1, 2 give boxes at y 7, 21
// and 42.
std::vector<CheckBoxRow> LayOutCheckBoxes(const CConfigDoc& doc,
                                          int bareBoardTest,
                                          ItemFlags& selected) {
  std::vector<CheckBoxRow> rows;
  int y = 0;
  uint8_t lastGroup = 0;
  int rowIndex = 0;
  int item = 0;
  std::string text;
  // Groups start at 1: the first box always has its gap above it.
  while (const uint8_t group = doc.NextSendableEntry(rowIndex, item, text)) {
    // The skipped row takes no height, and its flag is cleared so that it cannot be sent.
    if (item == kBareBoardItem && bareBoardTest != kBareBoardTestEnabled) {
      selected[kBareBoardItem] = false;
      continue;
    }
    if (group != lastGroup) {
      lastGroup = group;
      y += kGroupGap;
    }
    rows.push_back({item, text, y});
    y += kCheckBoxLine;
  }
  return rows;
}

}  // namespace model
