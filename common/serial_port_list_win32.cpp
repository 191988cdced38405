/*
 * Lists the string values of a registry key in the order the registry enumerates them; the system
 * lister points it at the SERIALCOMM key.
 */
#include <windows.h>

#include <vector>

#include "common/serial_port_list.h"

namespace common {
namespace {

constexpr DWORD kDataCapacity = 16;  // bytes: a 15-character port name

}  // namespace

std::vector<std::string> ListSystemPorts(const PortListLimits& limits) {
  return ReadPortNameValues(HKEY_LOCAL_MACHINE,
                            "HARDWARE\\DEVICEMAP\\SERIALCOMM",
                            limits.valueNameCapacity, limits.maxNames);
}

std::vector<std::string> ReadPortNameValues(void* root, const char* subKey,
                                            size_t nameCapacity,
                                            size_t maxNames) {
  std::vector<std::string> names;
  HKEY key;
  if (RegOpenKeyExA(static_cast<HKEY>(root), subKey, 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS)
    return names;
  std::vector<char> valueName(nameCapacity);
  // The index advances past the non-string values that are skipped; a maxNames of zero reads
  // nothing.
  for (DWORD index = 0; names.size() < maxNames; ++index) {
    BYTE data[kDataCapacity];
    DWORD nameLength = static_cast<DWORD>(valueName.size());
    DWORD dataLength = sizeof data;
    DWORD type = 0;
    // Any failure ends the list rather than skipping the value, and that includes a name or data
    // too long for its buffer.
    if (RegEnumValueA(key, index, valueName.data(), &nameLength, nullptr, &type,
                      data, &dataLength) != ERROR_SUCCESS)
      break;
    if (type != REG_SZ) continue;
    const char* text = reinterpret_cast<const char*>(data);
    // strnlen stops at the terminator within the data read, or after 15 bytes when all 16 were
    // filled: COM7 with its NUL has a length of 5 and gives four characters.
    names.emplace_back(
        text, strnlen(text, dataLength < kDataCapacity ? dataLength
                                                       : kDataCapacity - 1));
  }
  RegCloseKey(key);
  return names;
}

}  // namespace common
