// clock: sets the tester's date and time from the PC's local time.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "cli/cli_command.h"
#include "cli/cli_document.h"
#include "config-tool/model/transfer_texts.h"

namespace cli {
namespace {

int SetClock(const TransferOptions& options) {
  CliDocument cli(options);
  const auto failure = cli.doc().WriteDateTime();
  // Ends the transfer before the result is checked, so the session is closed whether the write
  // failed or not.
  cli.EndTransfer();
  if (failure) {
    PrintFailure(*failure);
    return kExitFailure;
  }
  std::puts(model::kClockSuccess);
  return kExitSuccess;
}

}  // namespace

void DefineClock(CLI::App& command, int& exitCode) {
  // Shared with the callback, which runs after this function returns and reads what the parser
  // filled in.
  auto options = std::make_shared<TransferOptions>();
  AddPortOption(command, *options);
  AddPasswordOption(command, *options);
  AddTraceOption(command, *options);
  command.callback([options, &exitCode] { exitCode = SetClock(*options); });
}

}  // namespace cli
