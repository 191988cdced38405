/*
 * Arranges the system's port list the way the configuration tool does on each platform.
 */
#include "config-tool/cli/port_listing.h"

#include "common/port_number.h"
#include "common/serial_port_list.h"
#include "config-tool/model/comm_port_list.h"

namespace cli {

std::vector<std::string> ArrangePorts(const std::vector<std::string>& listed) {
#ifdef _WIN32
  return model::OrderCommPorts(listed);
#else
  std::vector<std::string> ports = listed;
  // On Linux ttyS2 comes before ttyS10; ttyS0 and ttyUSB0 both have the number 0 and keep the
  // lister's name order.
  common::SortByPortNumber(ports);
  return ports;
#endif
}

std::vector<std::string> ListSerialPorts() {
  return ArrangePorts(common::ListSystemPorts(model::kCommPortLimits));
}

}  // namespace cli
