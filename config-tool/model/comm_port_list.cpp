#include "config-tool/model/comm_port_list.h"

#include "common/port_number.h"

namespace model {

std::vector<std::string> ArrangeCommPorts(
    const std::vector<std::string>& enumerated) {
  // Each name was added at the front of the list.
  std::vector<std::string> ports(enumerated.rbegin(), enumerated.rend());
  if (ports.empty()) ports = {"COM2", "COM1"};
  common::SortByPortNumber(ports);
  return ports;
}

}  // namespace model
