// load: reads the tester's whole configuration into a .cfg file and prints
// its summary, as the main window shows it after a load.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "config-tool/cli/cli_command.h"
#include "config-tool/cli/cli_document.h"

namespace cli {
namespace {

struct LoadOptions {
  TransferOptions transfer;
  std::string output;
};

int Load(const LoadOptions& options) {
  CliDocument cli(options.transfer);
  model::CConfigDoc& doc = cli.doc();
  const auto failure = doc.ReadAllItems();
  cli.EndTransfer();
  // Part of a configuration is not a configuration: nothing is written.
  if (failure) {
    PrintFailure(*failure);
    return kExitFailure;
  }
  if (!doc.DoSave(options.output.c_str())) {
    PrintFailure(doc.GetFileErrorText());
    return kExitFailure;
  }
  PrintSummary(doc);
  return kExitSuccess;
}

}  // namespace

void DefineLoad(CLI::App& command, clisupport::Run& run) {
  auto options = std::make_shared<LoadOptions>();
  AddPortOption(command, options->transfer);
  command.add_option("-o,--output", options->output, "the .cfg file to write")
      ->required()
      ->type_name("FILE.cfg");
  // The session starts without a password; a tester that refuses that
  // gets this one (or what the user types at a terminal).
  AddPasswordOption(command, options->transfer);
  AddBareBoardOption(command, options->transfer);
  AddTraceOption(command, options->transfer);
  clisupport::RunWhenChosen(command, run, options, Load);
}

}  // namespace cli
