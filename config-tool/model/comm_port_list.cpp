#include "config-tool/model/comm_port_list.h"

#include "common/port_number.h"

namespace model {

std::vector<std::string> OrderCommPorts(
    const std::vector<std::string>& enumerated) {
  // Each name was added at the front of the list.
  std::vector<std::string> ports(enumerated.rbegin(), enumerated.rend());
  common::SortByPortNumber(ports);
  return ports;
}

std::vector<std::string> ArrangeCommPorts(
    const std::vector<std::string>& enumerated) {
  return OrderCommPorts(enumerated.empty()
                            ? std::vector<std::string>{"COM1", "COM2"}
                            : enumerated);
}

}  // namespace model
