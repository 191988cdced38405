// The one lister of the machine's serial ports, for every program: the
// names in the system's own order, which each program then arranges in its
// own way (its order, its stand-ins for an empty list).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace common {

struct PortListLimits {
  // Windows: characters of a registry value name, terminator included; the
  // first value whose name does not fit ends the list.
  size_t valueNameCapacity;
  // At most this many names.
  size_t maxNames;
};

// Windows: the port names of HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM
// (ReadPortNameValues). Linux: the serial devices of /dev
// (FindSerialDevices).
std::vector<std::string> ListSystemPorts(const PortListLimits& limits);

#ifdef _WIN32
// The string values of the key subKey under the open key root (an HKEY), in
// the order the registry enumerates them, by index until the first one that
// cannot be read: none left, or a value whose name does not fit
// nameCapacity characters (terminator included) or whose data does not fit
// 16 bytes. Values of other types than REG_SZ are passed over; data of 16
// bytes without a terminator (where the system hands it out so) keeps its
// first 15 characters. At most maxNames names; none when the key cannot be
// opened. Tests read a key of their own.
std::vector<std::string> ReadPortNameValues(void* root, const char* subKey,
                                            size_t nameCapacity,
                                            size_t maxNames);
#else
// The /dev/ttyS*, /dev/ttyUSB* and /dev/ttyACM* devices of directory
// (normally /dev) that exist, as paths, sorted by name (a directory lists
// in no order of its own); at most maxNames of them.
std::vector<std::string> FindSerialDevices(const std::string& directory,
                                           size_t maxNames);
#endif

}  // namespace common
