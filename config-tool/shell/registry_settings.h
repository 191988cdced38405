// The document's settings in the application's registry profile: section
// "Settings", "CommPort" (default "COM1") read and written, and the
// "BARE_BOARD_TEST" value the application read at start-up.
#pragma once

#include <string>

#include "config-tool/model/config_settings.h"

class CConfigApp;

inline constexpr const char* kSettingsSection = "Settings";

class RegistrySettings : public model::ConfigSettings {
 public:
  explicit RegistrySettings(CConfigApp& app) : app_(app) {}
  std::string ReadCommPort() override;
  void WriteCommPort(const std::string& port) override;
  int BareBoardTest() const override;

 private:
  CConfigApp& app_;
};
