#include "terminal/shell/port_list.h"

#include <windows.h>

#include "common/port_number.h"

namespace {

// Enumerates until the first value that fails: none left, or a name or
// data too long for the buffers the list has always used.
std::vector<std::string> ReadSerialComm() {
  std::vector<std::string> names;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0,
                    KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return names;
  for (DWORD index = 0; names.size() < kMaxListedPorts; ++index) {
    char valueName[32];
    BYTE data[16];
    DWORD nameLength = sizeof valueName;
    DWORD dataLength = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, index, valueName, &nameLength, nullptr, &type, data,
                      &dataLength) != ERROR_SUCCESS)
      break;
    if (type != REG_SZ) continue;
    // The data need not end in a NUL; 16 bytes hold at most 15 characters.
    const char* text = reinterpret_cast<const char*>(data);
    names.emplace_back(text, strnlen(text, dataLength < 16 ? dataLength : 15));
  }
  RegCloseKey(key);
  return names;
}

}  // namespace

std::vector<std::string> ListSerialPorts() {
  std::vector<std::string> names = ReadSerialComm();
  if (names.empty()) names = {"COM1", "COM2"};
  common::SortByPortNumber(names);
  return names;
}
