/*
 * Adds a required --port option whose validator rejects an empty name.
 */
#include "common/cli/port_option.h"

#include <CLI/CLI.hpp>

namespace clisupport {

CLI::Option* AddPortOption(CLI::App& command, std::string& port,
                           const char* help) {
  return command.add_option("--port", port, help)
      ->required()
      ->check(CLI::Validator(
          [](const std::string& name) {
            // A CLI11 validator accepts with an empty string and rejects with the text it returns.
            return name.empty() ? std::string("a port name is needed")
                                : std::string();
          },
          ""));
}

}  // namespace clisupport
