// The tester the simulator plays when it is given no --items file: a unit
// with a complete configuration, a value for every row of the item
// catalogue, put in the order in which a load reads them (the clock
// first). Three items are shaped on purpose, as real testers have them:
//   - item 20 (currently selected user) is known but has no instance: a
//     get of instance 0 is answered NAK 5 (no user record selected);
//   - item 42 (download settings) has exactly two instances, 0 and 1;
//   - item 69 (transfer printer type) is unknown (NAK 4): this model of
//     tester has no transfer printer.
// Item 13 (bare-board testing calibration) belongs only to a bare-board
// tester; LoadBareBoardCalibration adds it.
#pragma once

#include "sim/item_store.h"

namespace sim {

void LoadDefaultTester(ItemStore& store);
void LoadBareBoardCalibration(ItemStore& store);

// The parts of LoadDefaultTester, in load order.
void LoadDefaultIdentity(ItemStore& store);
void LoadDefaultPeopleAndPlaces(ItemStore& store);
void LoadDefaultTestSettings(ItemStore& store);
void LoadDefaultSystemSettings(ItemStore& store);

}  // namespace sim
