// show: the summary of a .cfg file, then each of its records.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "config-tool/cli/cli_command.h"
#include "config-tool/cli/cli_document.h"
#include "config-tool/cli/record_listing.h"

namespace cli {
namespace {

// Builds a document with default TransferOptions and opens the file. On failure it prints the
// document's file error text and returns kExitFailure. Otherwise it prints the summary, a blank
// line, and one FormatRecordLine line per record, in the record list's order.
int Show(const std::string& file) {
  CliDocument cli(TransferOptions{});
  model::CConfigDoc& doc = cli.doc();
  if (!doc.OnOpenDocument(file.c_str())) {
    PrintFailure(doc.GetFileErrorText());
    return kExitFailure;
  }
  PrintSummary(doc);
  std::putchar('\n');
  for (const model::ItemRecordPtr& record : doc.records().records())
    std::printf("%s\n", FormatRecordLine(*record).c_str());
  return kExitSuccess;
}

}  // namespace

void DefineShow(CLI::App& command, clisupport::Run& run) {
  // The path is held in a shared_ptr, so the string CLI11 fills and the one handed to
  // RunWhenChosen with Show are the same object.
  auto file = std::make_shared<std::string>();
  command.add_option("file", *file, "the .cfg file to show")
      ->required()
      ->type_name("FILE.cfg");
  clisupport::RunWhenChosen(command, run, file, Show);
}

}  // namespace cli
