// The ItemCatalogue: the fixed table of the items that make up a tester's
// configuration, in the order in which a load reads them and a send writes
// them back. Read-only, shared by every document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace model {

struct CatalogueEntry {
  // The request that reads the item: 0x20 text, 0x22 integer, 0x26
  // structure. The one that writes it is always this plus one.
  uint8_t getCommand;
  uint8_t item;
  // 0 for a single instance, 1 for instances 0 and 1, 255 for a list that
  // is read until the tester says the next instance does not exist.
  uint8_t highestInstance;
  // Fills the request names "get %s (instance %u.%u)" and "set %s ...".
  const char* shortName;
  // 0 for the identity rows, 1 to 8 for the blocks of the selection dialog.
  uint32_t group;
  // The caption of the row's check box ("Set ..."); nullptr for a row that
  // is never sent.
  const char* description;
};

constexpr size_t kCatalogueRows = 41;
// The 41 rows, then the all-zero row that ends the table.
extern const CatalogueEntry ItemCatalogue[kCatalogueRows + 1];

constexpr uint32_t kIdentityGroup = 0;
constexpr uint32_t kGroupCount = 8;  // groups 1 to 8
constexpr uint8_t kOpenEndedList = 255;

// Identity items, shown in the summary and never sent.
constexpr uint8_t kSoftwareVersionItem = 0;
constexpr uint8_t kHardwareVersionItem = 1;
constexpr uint8_t kSerialNumberItem = 2;
constexpr uint8_t kOemCodeItem = 12;
constexpr uint8_t kOemCodeInstance = 0;
constexpr uint8_t kHardwareOemCodeInstance = 1;
constexpr uint8_t kSoftwareOemCodeInstance = 3;

// The date-and-time item is not a row: the clock request writes it, and a
// load stores the PC's time under it as the configuration date.
constexpr uint8_t kDateTimeItem = 11;

// Item 13 (bare-board testing calibration) takes part in loads and sends
// only when the "BARE_BOARD_TEST" setting holds this value.
constexpr uint8_t kBareBoardItem = 13;
constexpr int kBareBoardTestEnabled = 5170392;

// The rows in table order, without the terminating row.
std::span<const CatalogueEntry> CatalogueRows();

// The first row (and, as no identifier occurs twice, the only one) with
// this identifier; nullptr when the table has none.
const CatalogueEntry* FindCatalogueEntry(uint8_t item);

inline uint8_t SetCommandOf(const CatalogueEntry& row) {
  return static_cast<uint8_t>(row.getCommand + 1);
}

// Whether the row is read and offered for sending with this setting of
// "BARE_BOARD_TEST".
bool RowTakesPart(const CatalogueEntry& row, int bareBoardTest);

}  // namespace model
