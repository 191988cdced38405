// The identity lines of the configuration summary, as the main window
// shows them: the OEM codes, then the software and hardware versions and
// the serial number of the tester.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// One value read from the tester.
struct ItemValue {
  uint8_t item;
  uint8_t instance;
  std::vector<uint8_t> data;
};

// "Tester OEM codes:" with " HW=", " SW=", " OEM=" for those of item 12
// instances 1, 3, 0 that exist (an OEM record without data shows nothing),
// then the version and serial number lines of items 0, 1, 2 that exist,
// their texts ending at the first NUL. Each line ends with lineEnd.
std::string FormatIdentitySummary(const std::vector<ItemValue>& values,
                                  const char* lineEnd);

}  // namespace cli
