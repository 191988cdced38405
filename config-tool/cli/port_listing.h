// The machine's serial ports as `ports` lists them and --port takes them,
// read through the one lister of the machine's ports.
#pragma once

#include <string>
#include <vector>

namespace cli {

// On Windows, the configuration tool's order (model::OrderCommPorts) of
// the registry's names, without its stand-ins for an empty list. On Linux,
// the device paths by PortNumber; names with equal numbers keep the
// lister's order, which is by name.
std::vector<std::string> ArrangePorts(const std::vector<std::string>& listed);

// ArrangePorts of the system's ports, read as the configuration tool reads
// them.
std::vector<std::string> ListSerialPorts();

}  // namespace cli
