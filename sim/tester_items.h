// Where the simulated tester's items come from and where they go: the
// default tester or a .cfg file (--items), shaped by --bare-board and
// --unknown; and the state written on exit (--state-out), in the same
// .cfg format, through the configuration model's one reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/item_store.h"

namespace sim {

struct ItemsOptions {
  std::string itemsFile;  // empty: the default tester
  // Item 13 (bare-board testing calibration) exists only on a bare-board
  // tester: without this flag it is unknown, whatever the file holds; with
  // it and a file that lacks item 13, the default calibration is used.
  bool bareBoard = false;
  std::vector<uint8_t> unknown;  // items to answer NAK 4 for
};

// Fills an empty store. false, with the file's message in error, when the
// items file cannot be read.
bool LoadTesterItems(const ItemsOptions& options, ItemStore& store,
                     std::string& error);

// Writes every value the tester holds, in the store's order.
bool WriteTesterState(const std::string& path, const ItemStore& store,
                      std::string& error);

}  // namespace sim
