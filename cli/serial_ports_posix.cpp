#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/serial_ports.h"
#include "common/port_number.h"

namespace cli {
namespace {

constexpr const char* kSerialPrefixes[] = {"ttyS", "ttyUSB", "ttyACM"};

// The prefix and then only digits: ttyS0 and ttyUSB12, not ttyStty.
bool IsSerialDeviceName(const std::string& name) {
  for (const std::string prefix : kSerialPrefixes) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix))
      continue;
    if (std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
      return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> FindSerialDevices(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (IsSerialDeviceName(name)) names.push_back(entry.path().string());
  }
  // Listing order is the file system's: sort by name first, so that equal
  // numbers come out the same every time.
  std::sort(names.begin(), names.end());
  common::SortByPortNumber(names);
  return names;
}

std::vector<std::string> ListSerialPorts() { return FindSerialDevices("/dev"); }

}  // namespace cli
