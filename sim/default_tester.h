// The tester the simulator plays when it is given no configuration: a
// plausible unit with its identity, OEM codes, clock, a few users and sites
// and some settings blocks.
#pragma once

#include "sim/item_store.h"

namespace sim {

void LoadDefaultTester(ItemStore& store);

}  // namespace sim
