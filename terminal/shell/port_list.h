// The serial ports offered by the terminal: the string values of
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM, in the order the
// registry gives them, at most 36 names of up to 15 characters, sorted
// stably by PortNumber; "COM1" and "COM2" when there are none.
#pragma once

#include <string>
#include <vector>

inline constexpr size_t kMaxListedPorts = 36;

std::vector<std::string> ListSerialPorts();
