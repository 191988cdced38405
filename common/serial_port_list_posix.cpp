/*
 * Scans one directory for names made of a known prefix and then digits, sorts their paths by name
 * and keeps at most a given number of them.
 */
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/serial_port_list.h"

namespace common {
namespace {

constexpr const char* kSerialPrefixes[] = {"ttyS", "ttyUSB", "ttyACM"};

// The prefix and then only digits: ttyS0 and ttyUSB12, not ttyStty.
bool IsSerialDeviceName(const std::string& name) {
  for (const std::string prefix : kSerialPrefixes) {
    // A name no longer than its prefix holds no digits, so a bare ttyS is refused.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix))
      continue;
    if (std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
      return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> FindSerialDevices(const std::string& directory,
                                           size_t maxNames) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code form does not throw: a directory that cannot be opened gives an empty range,
  // and so no names.
  for (const auto& entry :
       std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (IsSerialDeviceName(name)) names.push_back(entry.path().string());
  }
  // String order puts /dev/ttyS10 before /dev/ttyS2, and the cut below keeps the first maxNames in
  // that order.
  std::sort(names.begin(), names.end());
  if (names.size() > maxNames) names.resize(maxNames);
  return names;
}

std::vector<std::string> ListSystemPorts(const PortListLimits& limits) {
  return FindSerialDevices("/dev", limits.maxNames);
}

}  // namespace common
