// The serial ports the system lists (Windows only): the string values of
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM, in the order the
// registry enumerates them. Each program arranges them in its own way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace common {

// Enumerates the values by index until the first one that cannot be read:
// none left, or a value whose name does not fit nameCapacity characters
// (terminator included) or whose data does not fit 16 bytes. Values of
// other types than REG_SZ are passed over; data of 16 bytes without a
// terminator (where the system hands it out so) keeps its first 15
// characters. At most maxNames names.
// Empty when the key cannot be opened.
std::vector<std::string> ReadSerialCommNames(size_t nameCapacity,
                                             size_t maxNames);

// The same from the key subKey under the open key root (an HKEY): tests
// read a key of their own.
std::vector<std::string> ReadPortNameValues(void* root, const char* subKey,
                                            size_t nameCapacity,
                                            size_t maxNames);

}  // namespace common
