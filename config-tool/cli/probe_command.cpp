// probe: starts a session at 28800 baud (with the built-in password, then
// --password or what the user types), reads the tester's identity rows of
// the catalogue and prints them as the main window's summary shows them.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "config-tool/cli/cli_command.h"
#include "config-tool/cli/cli_options.h"
#include "config-tool/cli/cli_password_prompt.h"
#include "config-tool/cli/stderr_frame_trace.h"
#include "config-tool/link/tester_link.h"
#include "config-tool/model/config_summary.h"
#include "config-tool/model/item_catalogue.h"
#include "config-tool/model/item_record_list.h"
#include "config-tool/model/item_row_reader.h"
#include "config-tool/model/transfer_requests.h"

namespace cli {
namespace {

// Reads the identity rows, which lead the catalogue. The text for the user
// on a failure.
std::optional<std::string> ReadIdentity(krp::TesterLink& link,
                                        model::ItemRecordList& records) {
  for (const model::CatalogueEntry& row : model::CatalogueRows()) {
    if (row.group != model::kIdentityGroup) break;
    if (auto failure = model::ReadCatalogueRow(link, row, records, nullptr))
      return failure;
  }
  return std::nullopt;
}

int Probe(const TransferOptions& options) {
  CliPasswordPrompt prompt(options.password);
  StderrFrameTrace trace;
  krp::TesterLink link;
  link.SetPasswordPrompt(&prompt);
  if (options.trace) link.SetTrace(&trace);

  if (link.OpenSession(options.port.c_str(), model::kTransferBaudIndex, true) !=
      0) {
    PrintFailure(link.messageText());
    return kExitFailure;
  }
  model::ItemRecordList records;
  if (const auto failure = ReadIdentity(link, records)) {
    PrintFailure(*failure);
    link.CloseSession();
    return kExitFailure;
  }
  if (link.CloseSession() != 0) {
    PrintFailure(link.messageText());
    return kExitFailure;
  }
  std::fputs(model::FormatIdentityLines(records, "\n").c_str(), stdout);
  return kExitSuccess;
}

}  // namespace

void DefineProbe(CLI::App& subcommand, clisupport::Run& run) {
  auto options = std::make_shared<TransferOptions>();
  AddPortOption(subcommand, *options);
  AddPasswordOption(subcommand, *options);
  AddTraceOption(subcommand, *options);
  clisupport::RunWhenChosen(subcommand, run, options, Probe);
}

}  // namespace cli
