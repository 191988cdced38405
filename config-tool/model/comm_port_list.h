// The configuration tool's list of serial ports, from the port names in
// the order the registry enumerates them: each name goes in front of those
// read before it, "COM1" and "COM2" stand in for an empty list, and the
// list is sorted stably by PortNumber. Names with equal numbers therefore
// come in the reverse of the enumeration order; duplicates stay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/serial_port_list.h"

namespace model {

// How the tool reads the registry: value names of up to 64 characters (the
// terminator included), as many ports as the key holds.
inline constexpr common::PortListLimits kCommPortLimits{64, SIZE_MAX};

// The tool's order alone, without the stand-ins.
std::vector<std::string> OrderCommPorts(
    const std::vector<std::string>& enumerated);

// The list the tool offers.
std::vector<std::string> ArrangeCommPorts(
    const std::vector<std::string>& enumerated);

}  // namespace model
