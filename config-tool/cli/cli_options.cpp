/*
 * Registers the options the transfer commands share, each one storing into a TransferOptions that
 * must outlive the parse, because the callbacks hold references to it.
 */
#include "config-tool/cli/cli_options.h"

#include <CLI/CLI.hpp>

#include "common/cli/port_option.h"
#include "config-tool/link/tester_link.h"

namespace cli {

void AddPortOption(CLI::App& command, TransferOptions& options) {
  clisupport::AddPortOption(command, options.port, "the tester's serial port")
      ->type_name("PORT");
}

void AddPasswordOption(CLI::App& command, TransferOptions& options) {
  // The callback sets password only when the option appears, so an absent option leaves it nullopt
  // and the prompt then asks at the terminal instead.
  command
      .add_option_function<std::string>(
          "--password",
          [&options](const std::string& pw) { options.password = pw; },
          "the tester's password, if the built-in one is refused (else "
          "asked for at the terminal)")
      ->check(CLI::Validator(
          [](const std::string& pw) {
            // A CLI11 validator returns an empty string to accept a value and a message to refuse
            // it.
            return pw.size() <= krp::TesterLink::kMaxPassword
                       ? std::string()
                       : std::string("at most 10 characters");
          },
          ""))
      ->type_name("PW");
}

void AddBareBoardOption(CLI::App& command, TransferOptions& options) {
  command.add_flag("--bare-board", options.bareBoard,
                   "include the bare-board testing calibration (item 13)");
}

void AddTraceOption(CLI::App& command, TransferOptions& options) {
  command.add_flag("--trace", options.trace,
                   "show every frame sent and received on stderr");
}

}  // namespace cli
