// The machine's serial ports, as --port takes them, ordered by PortNumber
// (the number the name ends in; names with equal numbers keep their
// order). On Windows they are the port names of the registry's SERIALCOMM
// key, read as the configuration tool builds its port list; on Linux the
// /dev/ttyS*, /dev/ttyUSB* and /dev/ttyACM* devices that exist.
#pragma once

#include <string>
#include <vector>

namespace cli {

std::vector<std::string> ListSerialPorts();

#ifdef _WIN32
// The REG_SZ values of the key subKey under the open key root (an HKEY),
// enumerated by index until the first value that cannot be read (64
// characters of name, 16 bytes of data), each put in front of those before
// it, then ordered by PortNumber. Empty when the key cannot be opened.
std::vector<std::string> ReadPortNamesFromKey(void* root, const char* subKey);
#else
// The serial devices in directory (normally /dev), as paths, ordered by
// PortNumber and, for equal numbers, by name.
std::vector<std::string> FindSerialDevices(const std::string& directory);
#endif

}  // namespace cli
