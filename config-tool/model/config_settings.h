// The application settings that the document reads and writes. The Windows
// program keeps them in the registry (section "Settings"); the command line
// takes them from its options and stores nothing; tests use fixed values.
#pragma once

#include <string>

namespace model {

class ConfigSettings {
 public:
  virtual ~ConfigSettings() = default;
  // "CommPort": the serial port to use; "COM1" when none is stored.
  virtual std::string ReadCommPort() = 0;
  virtual void WriteCommPort(const std::string& port) = 0;
  // "BARE_BOARD_TEST", as read once at start-up (0 when absent).
  virtual int BareBoardTest() const = 0;
};

}  // namespace model
