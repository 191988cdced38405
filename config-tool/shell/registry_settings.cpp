/*
 * Maps the document's settings onto the application's registry profile under "Settings". The
 * bare-board value comes from the application's field, so it is the value read at start-up.
 */
#include "config-tool/shell/registry_settings.h"

#include "config-tool/shell/config_app.h"

namespace {

constexpr const char* kCommPortEntry = "CommPort";

}  // namespace

std::string RegistrySettings::ReadCommPort() {
  return app_.GetProfileString(kSettingsSection, kCommPortEntry, "COM1");
}

void RegistrySettings::WriteCommPort(const std::string& port) {
  app_.WriteProfileString(kSettingsSection, kCommPortEntry, port.c_str());
}

int RegistrySettings::BareBoardTest() const { return app_.bareBoardTest; }
