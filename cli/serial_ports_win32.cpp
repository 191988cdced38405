#include <windows.h>

#include <algorithm>

#include "cli/serial_ports.h"
#include "common/port_number.h"

namespace cli {
namespace {

constexpr DWORD kNameCapacity = 64;  // characters, terminator included
constexpr DWORD kDataCapacity = 16;  // bytes

}  // namespace

std::vector<std::string> ReadPortNamesFromKey(void* root, const char* subKey) {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExA(static_cast<HKEY>(root), subKey, 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS)
    return names;
  for (DWORD index = 0;; ++index) {
    char name[kNameCapacity];
    DWORD nameLength = kNameCapacity;
    BYTE data[kDataCapacity];
    DWORD dataLength = kDataCapacity;
    DWORD type = 0;
    // Any failure ends the walk: no more values, or one that does not fit.
    if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data,
                      &dataLength) != ERROR_SUCCESS)
      break;
    if (type != REG_SZ) continue;
    const char* text = reinterpret_cast<const char*>(data);
    names.emplace_back(text, std::find(text, text + dataLength, '\0'));
  }
  RegCloseKey(key);
  // Each name went in front of those before it.
  std::reverse(names.begin(), names.end());
  common::SortByPortNumber(names);
  return names;
}

std::vector<std::string> ListSerialPorts() {
  return ReadPortNamesFromKey(HKEY_LOCAL_MACHINE,
                              "HARDWARE\\DEVICEMAP\\SERIALCOMM");
}

}  // namespace cli
