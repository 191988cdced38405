// The choice of what to send, without the item-selection dialog: whole
// groups of the catalogue ("all", or numbers 1 to 8 separated by commas),
// with the dialog's rule that item 13 goes only in bare-board mode.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "config-tool/model/item_catalogue.h"

namespace model {
class CConfigDoc;
}

namespace cli {

// Indexed by group number; group 0 (the identity) is never chosen.
using GroupSet = std::bitset<model::kGroupCount + 1>;

// "all", or "G[,G...]" with each G from 1 to 8. false, with the reason in
// error, for anything else.
bool ParseGroups(const std::string& text, GroupSet& groups, std::string& error);

// Selects exactly the items of the chosen groups (item 13 only when
// bareBoardTest enables it) and returns, in catalogue order, the texts of
// the sendable entries now selected, as the dialog captions them. The
// document's sendable flags must be current (ComputeSendable).
std::vector<std::string> SelectGroups(model::CConfigDoc& doc,
                                      const GroupSet& groups,
                                      int bareBoardTest);

}  // namespace cli
