/*
 * Builds the path a port is opened by: on Windows the device namespace prefix is added once,
 * elsewhere the name is unchanged.
 */
#include <string>

#include "platform/serial_port.h"

namespace platform {

std::string DevicePath(const std::string& portName) {
#ifdef _WIN32
  static const std::string kDeviceNamespace = "\\\\.\\";
  if (portName.rfind(kDeviceNamespace, 0) == 0) return portName;
  return kDeviceNamespace + portName;
#else
  return portName;
#endif
}

}  // namespace platform
