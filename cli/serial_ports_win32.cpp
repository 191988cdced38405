#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "cli/serial_ports.h"
#include "common/port_number.h"
#include "common/serial_comm.h"

namespace cli {
namespace {

// As the configuration tool reads them: names of up to 64 characters
// (terminator included), as many ports as the key holds.
constexpr size_t kNameCapacity = 64;

}  // namespace

std::vector<std::string> ReadPortNamesFromKey(void* root, const char* subKey) {
  std::vector<std::string> names =
      common::ReadPortNameValues(root, subKey, kNameCapacity, SIZE_MAX);
  // The configuration tool puts each name in front of those before it, so
  // ports with the same number show in the reverse of the registry's order.
  std::reverse(names.begin(), names.end());
  common::SortByPortNumber(names);
  return names;
}

std::vector<std::string> ListSerialPorts() {
  return ReadPortNamesFromKey(HKEY_LOCAL_MACHINE,
                              "HARDWARE\\DEVICEMAP\\SERIALCOMM");
}

}  // namespace cli
