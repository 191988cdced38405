// The check boxes of the item-selection dialog, one per sendable catalogue
// row in catalogue order: a 14-pixel line each, and a 7-pixel gap above
// the first box of every group, so the first box stands at y = 7. Item 13
// (bare-board testing calibration) gets a box only in bare-board mode;
// otherwise its selected flag is cleared, so that no earlier choice sends
// it.
#pragma once

#include <string>
#include <vector>

#include "config-tool/model/command_ui.h"

namespace model {

class CConfigDoc;

constexpr int kCheckBoxX = 12;  // pixels
constexpr int kCheckBoxWidth = 300;
constexpr int kCheckBoxLine = 14;
constexpr int kGroupGap = 7;
constexpr int kCheckBoxIdBase = 12000;  // + item identifier

struct CheckBoxRow {
  int item;
  std::string text;  // "Set user names (5 items)"
  int y;             // top, in pixels from the dialog's client area
};

// Walks doc's sendable rows (NextSendableEntry), as computed for this send.
std::vector<CheckBoxRow> LayOutCheckBoxes(const CConfigDoc& doc,
                                          int bareBoardTest,
                                          ItemFlags& selected);

}  // namespace model
