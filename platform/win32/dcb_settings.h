// The one mapping between a Win32 DCB and LineSettings, shared by every
// Win32 serial backend. Fields LineSettings does not hold (ErrorChar,
// EofChar, reserved bits) stay as the driver reported them.
#pragma once

#include <windows.h>

#include "platform/serial_port.h"

namespace platform {

LineSettings LineSettingsFromDcb(const DCB& dcb);
void ApplyLineSettings(const LineSettings& settings, DCB& dcb);

// Keeps the driver's record between GetCommState and SetCommState, so that
// only the fields the programs set are changed.
class DcbKeeper {
 public:
  uint32_t Get(HANDLE handle, LineSettings& settings);
  uint32_t Set(HANDLE handle, const LineSettings& settings);

 private:
  DCB dcb_{};
  bool haveDcb_ = false;
};

}  // namespace platform
