/*
 * Reads the number that ends a port name and sorts names by it.
 */
#include "common/port_number.h"

#include <algorithm>

namespace common {

uint32_t PortNumber(const char* name) {
  uint32_t value = 0;
  for (const char* p = name; *p != '\0'; ++p) {
    // Any non-digit restarts the value, so only the last run of digits counts: in COM12, the M
    // leaves 0, then 1 gives 1 and 2 gives 12.
    if (*p >= '0' && *p <= '9')
      value = value * 10u + static_cast<uint32_t>(*p - '0');
    else
      value = 0;
  }
  return value;
}

void SortByPortNumber(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) {
                     return PortNumber(a.c_str()) < PortNumber(b.c_str());
                   });
}

}  // namespace common
