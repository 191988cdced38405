// The configuration tool's list of serial ports, from the port names in
// the order the registry enumerates them: each name goes in front of those
// read before it, "COM1" and "COM2" stand in for an empty list, and the
// list is sorted stably by PortNumber. Names with equal numbers therefore
// come in the reverse of the enumeration order; duplicates stay.
#pragma once

#include <string>
#include <vector>

namespace model {

std::vector<std::string> ArrangeCommPorts(
    const std::vector<std::string>& enumerated);

}  // namespace model
