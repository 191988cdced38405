// clock: sets the tester's date and time from the PC's local time.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "config-tool/cli/cli_command.h"
#include "config-tool/cli/cli_document.h"
#include "config-tool/model/transfer_texts.h"

namespace cli {
namespace {

int SetClock(const TransferOptions& options) {
  CliDocument cli(options);
  const auto failure = cli.doc().WriteDateTime();
  // The session is closed and the progress line ended before the result is looked at, so a failure
  // leaves nothing open.
  cli.EndTransfer();
  if (failure) {
    PrintFailure(*failure);
    return kExitFailure;
  }
  std::puts(model::kClockSuccess);
  return kExitSuccess;
}

}  // namespace

void DefineClock(CLI::App& command, clisupport::Run& run) {
  // The options are held by a shared pointer, which is also handed to RunWhenChosen, because the
  // parser fills them after this function returns.
  auto options = std::make_shared<TransferOptions>();
  AddPortOption(command, *options);
  AddPasswordOption(command, *options);
  AddTraceOption(command, *options);
  clisupport::RunWhenChosen(command, run, options, SetClock);
}

}  // namespace cli
