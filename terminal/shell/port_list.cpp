#include "terminal/shell/port_list.h"

#include "common/port_number.h"
#include "common/serial_port_list.h"

namespace {

// The value names the terminal has always read: 32 characters with the
// terminator; a longer one ends the list.
constexpr size_t kValueNameCapacity = 32;

}  // namespace

std::vector<std::string> ListSerialPorts() {
  std::vector<std::string> names =
      common::ListSystemPorts({kValueNameCapacity, kMaxListedPorts});
  if (names.empty()) names = {"COM1", "COM2"};
  common::SortByPortNumber(names);
  return names;
}
