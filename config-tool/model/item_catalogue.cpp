/*
 * Defines the fixed item table and the lookups that the load, the send and the selection dialog
 * run over it. The table ends with an all-zero row. CatalogueRows hands out only the 41 real rows
 * as a span, while FindCatalogueEntry walks the raw array and needs that row to stop. Row order is
 * not item order: a load reads the items in this order and a send writes them in this order.
 * Identity rows have group 0 and no description, so they are read but never offered for sending.
 */
#include "config-tool/model/item_catalogue.h"

#include "config-tool/link/tester_link.h"

namespace model {
namespace {

// Short aliases keep the table's columns aligned. getCommand is the read request, and SetCommandOf
// adds one to it to get the write request.
constexpr uint8_t kText = krp::kGetText;
constexpr uint8_t kInteger = krp::kGetInteger;
constexpr uint8_t kStruct = krp::kGetStruct;
// 255 in highestInstance marks a list that is read until the tester reports the next instance
// missing. A value of 1 (items 42 and 63) means instances 0 and 1.
constexpr uint8_t kList = kOpenEndedList;

}  // namespace

// clang-format off
const CatalogueEntry ItemCatalogue[kCatalogueRows + 1] = {
    {kText,    0,  0,     "software version", 0, nullptr},
    {kText,    1,  0,     "hardware version", 0, nullptr},
    {kText,    2,  0,     "serial number", 0, nullptr},
    {kInteger, 12, kList, "OEM code", 0, nullptr},
    {kInteger, 20, 0,     "currently selected user", 1, "Set currently selected user"},
    {kText,    21, kList, "user name", 1, "Set user names"},
    {kInteger, 22, kList, "user buzzer flags", 1, "Set user buzzer options"},
    {kInteger, 23, kList, "user operating level", 1, "Set user operating levels"},
    {kInteger, 24, kList, "user startup mode", 1, "Set user startup modes"},
    {kInteger, 30, 0,     "currently selected site", 2, "Set currently selected site"},
    {kText,    31, kList, "site name", 2, "Set site names"},
    {kInteger, 32, 0,     "currently selected location", 3, "Set currently selected location"},
    {kText,    33, kList, "location name", 3, "Set location names"},
    {kText,    35, 0,     "default sequence", 4, "Set the 'default sequence' test settings"},
    {kText,    36, 0,     "'use testcodes' sequence", 4, "Set the 'use testcodes' test settings"},
    {kText,    37, kList, "test sequence", 4, "Set test sequence names and settings"},
    {kStruct,  67, kList, "extio test settings", 4, "Set all extio test settings"},
    {kInteger, 48, 0,     "appliance number handling", 5, "Set appliance number handling option"},
    {kInteger, 54, 0,     "test type selection", 5, "Set allowable test types option"},
    {kInteger, 55, 0,     "fixed test index", 5, "Set currently selected fixed test type"},
    {kInteger, 64, 0,     "test mode", 5, "Set normal/fast test mode option"},
    {kInteger, 46, 0,     "failure action", 5, "Set action to take after a test failure"},
    {kInteger, 51, 0,     "after test action", 5, "Set action to take after test completion"},
    {kInteger, 49, 0,     "comments condition", 5, "Set comments condition option"},
    {kStruct,  50, 0,     "comments designators", 5, "Set comments designators configuration"},
    {kText,    68, kList, "appliance description string", 5, "Set appliance description list entries"},
    {kStruct,  42, 1,     "download settings", 6, "Set download configuration"},
    {kInteger, 69, 0,     "transfer printer type", 6, "Set configured transfer printer type"},
    {kInteger, 47, 0,     "roll printer type", 6, "Set configured roll printer type"},
    {kInteger, 58, 0,     "roll printer baud rate", 6, "Set roll printer baud rate"},
    {kText,    56, 0,     "pass/fail label title", 6, "Set pass/fail label title"},
    {kText,    57, 0,     "product/testname label title", 6, "Set product/testname label title"},
    {kText,    62, 0,     "label title", 6, "Set label title"},
    {kInteger, 45, 0,     "output polarity", 7, "Set output polarity setting"},
    {kInteger, 44, 0,     "sub-leakage modifier", 7, "Set sub-leakage modifier"},
    {kInteger, 63, 1,     "dc ramp down time", 7, "Set minimum DC ramp down times"},
    {kInteger, 52, 0,     "system flags", 7, "Set miscellaneous system options"},
    {kInteger, 53, 0,     "password protection flags", 7, "Set password protection options"},
    {kText,    65, kList, "extio digital output signal names", 7, "Set extio digital output signal names"},
    {kText,    66, kList, "extio analogue input signal names", 7, "Set extio analogue input signal names"},
    {kStruct,  13, kList, "bareboard testing calibration", 8, "Set bareboard testing calibration"},
    {0, 0, 0, nullptr, 0, nullptr},
};
// clang-format on

std::span<const CatalogueEntry> CatalogueRows() {
  // The span stops before the terminating row, so a loop over it never meets getCommand 0.
  return {ItemCatalogue, kCatalogueRows};
}

// A linear scan of at most 41 rows. The date item 11 has no row and so yields nullptr, which is
// why WillWrite never writes the date record.
const CatalogueEntry* FindCatalogueEntry(uint8_t item) {
  for (const CatalogueEntry* row = ItemCatalogue; row->getCommand != 0; ++row) {
    if (row->item == item) return row;
  }
  return nullptr;
}

// Every row other than item 13 always takes part. Item 13 takes part only when the setting equals
// kBareBoardTestEnabled exactly, so 0 (setting absent) leaves it out.
bool RowTakesPart(const CatalogueEntry& row, int bareBoardTest) {
  return row.item != kBareBoardItem || bareBoardTest == kBareBoardTestEnabled;
}

}  // namespace model
