// The summary of a configuration as the main window shows it: the
// configuration date, the tester's OEM codes, its software and hardware
// versions and its serial number. The command line prints the same lines.
#pragma once

#include <optional>
#include <string>

namespace model {

class ItemRecordList;

// What the main window shows for a configuration without a date.
constexpr const char* kNoConfigurationText = "None";

// Whether records hold the configuration date: item 11, instance 0, with
// exactly 7 bytes.
bool HoldsConfigurationDate(const ItemRecordList& records);

// "Configuration date: dd:mm:yyyy  hh:mm", then the identity lines; each
// line ends with lineEnd ("\r\n" in the window). Nothing when records hold
// no configuration date: the window shows kNoConfigurationText then.
std::optional<std::string> FormatConfigurationSummary(
    const ItemRecordList& records, const char* lineEnd);

// The identity lines alone: "Tester OEM codes:" with " HW=", " SW=" and
// " OEM=" for those of item 12 instances 1, 3 and 0 that exist (a record
// without data shows nothing), then "Tester software version: ",
// "Tester hardware version: " and "Tester serial number: " for items 0, 1
// and 2 (instance 0) that exist, their texts ending at the first NUL or at
// the record's end.
std::string FormatIdentityLines(const ItemRecordList& records,
                                const char* lineEnd);

}  // namespace model
