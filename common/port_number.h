// Ordering of serial port names as both programs list them: by the number
// formed by the digits after the last non-digit, ascending and stable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace common {

// COM1 gives 1, COM10 gives 10, COM3A gives 0 (ends in a non-digit). The
// value is unsigned 32-bit and wraps as the programs' arithmetic does.
uint32_t PortNumber(const char* name);

// Sorts ascending by PortNumber; names with equal numbers keep their order.
void SortByPortNumber(std::vector<std::string>& names);

}  // namespace common
