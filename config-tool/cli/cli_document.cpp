/*
 * Wires the command line's port, password prompt, trace and progress into the configuration
 * document, and prints a document's summary.
 */
#include "config-tool/cli/cli_document.h"

#include <cstdio>

#include "common/cli/console.h"
#include "config-tool/model/config_summary.h"
#include "config-tool/model/item_catalogue.h"

namespace cli {

int CliSettings::BareBoardTest() const {
  return bareBoard_ ? model::kBareBoardTestEnabled : 0;
}

// Members are built in declaration order, so settings_ exists before doc_ takes it; progress is
// off under --trace and whenever stderr is no terminal.
CliDocument::CliDocument(const TransferOptions& options)
    : settings_(options.port, options.bareBoard),
      prompt_(options.password),
      progress_(!options.trace && clisupport::IsTerminal(stderr)),
      doc_(settings_, platform::CreateSerialPort()) {
  doc_.link().SetPasswordPrompt(&prompt_);
  if (options.trace) doc_.link().SetTrace(&trace_);
  doc_.SetTransferUi(&progress_);
}

void CliDocument::EndTransfer() {
  doc_.link().CloseSession();
  progress_.Finish();
}

void PrintSummary(const model::CConfigDoc& doc) {
  const auto summary = model::FormatConfigurationSummary(doc.records(), "\n");
  if (summary)
    std::fputs(summary->c_str(), stdout);
  else
    std::puts(model::kNoConfigurationText);
}

}  // namespace cli
