// send: writes chosen groups of a .cfg file to the tester and has the
// tester store them, like "Send loaded configuration to tester ..." with
// the groups given on the command line instead of the dialog.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "config-tool/cli/cli_command.h"
#include "config-tool/cli/cli_document.h"
#include "config-tool/cli/send_selection.h"
#include "config-tool/model/transfer_texts.h"

namespace cli {
namespace {

struct SendOptions {
  TransferOptions transfer;
  std::string file;
  std::string groups = "all";
};

// Selects the records of the chosen groups and lists them on stdout.
// false, with the reason on stderr, when nothing would be sent: then, as
// with the dialog, not even the store request goes.
bool ChooseRecords(CliDocument& cli, const SendOptions& options) {
  GroupSet groups;
  std::string error;
  ParseGroups(options.groups, groups, error);  // checked by the option
  cli.doc().ComputeSendable();
  const std::vector<std::string> chosen =
      SelectGroups(cli.doc(), groups, cli.BareBoardTest());
  if (chosen.empty()) {
    const bool boardWithheld =
        groups.test(model::kGroupCount) && !options.transfer.bareBoard;
    PrintFailure(
        "Nothing to send: " + options.file +
        " holds no records of the chosen groups" +
        (boardWithheld ? " (group 8 is sent only with --bare-board)." : "."));
    return false;
  }
  std::puts("Sending to the tester:");
  for (const std::string& entry : chosen) std::printf("  %s\n", entry.c_str());
  std::fflush(stdout);
  return true;
}

int Send(const SendOptions& options) {
  CliDocument cli(options.transfer);
  model::CConfigDoc& doc = cli.doc();
  if (!doc.OnOpenDocument(options.file.c_str())) {
    PrintFailure(doc.GetFileErrorText());
    return kExitFailure;
  }
  if (!ChooseRecords(cli, options)) return kExitFailure;
  model::SendReport report;
  const auto text = doc.WriteSelectedItems(&report);
  cli.EndTransfer();
  if (!text) {
    std::puts(model::kSendSuccess);
    return kExitSuccess;
  }
  PrintFailure(*text);
  // Stored, but not everything: the warning about the failed writes.
  return report.stored ? kExitPartial : kExitFailure;
}

}  // namespace

void DefineSend(CLI::App& command, clisupport::Run& run) {
  auto options = std::make_shared<SendOptions>();
  AddPortOption(command, options->transfer);
  command.add_option("file", options->file, "the .cfg file to send")
      ->required()
      ->type_name("FILE.cfg");
  command
      .add_option("--groups", options->groups,
                  "the groups to send: all (the default), or numbers 1 to 8 "
                  "separated by commas")
      ->check(CLI::Validator(
          [](const std::string& text) {
            GroupSet groups;
            std::string error;
            return ParseGroups(text, groups, error) ? std::string() : error;
          },
          ""))
      ->type_name("all|G[,G...]");
  AddPasswordOption(command, options->transfer);
  AddBareBoardOption(command, options->transfer);
  AddTraceOption(command, options->transfer);
  clisupport::RunWhenChosen(command, run, options, Send);
}

}  // namespace cli
