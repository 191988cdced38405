// The configuration document as the command line uses it: its port and
// bare-board mode come from the options and nothing is stored; the link
// asks for a password with the command line's prompt, traces frames with
// --trace, and the transfers show progress on a terminal.
#pragma once

#include <string>
#include <utility>

#include "config-tool/cli/cli_options.h"
#include "config-tool/cli/cli_password_prompt.h"
#include "config-tool/cli/stderr_frame_trace.h"
#include "config-tool/cli/terminal_progress.h"
#include "config-tool/model/config_doc.h"

namespace cli {

class CliSettings : public model::ConfigSettings {
 public:
  CliSettings(std::string port, bool bareBoard)
      : port_(std::move(port)), bareBoard_(bareBoard) {}
  std::string ReadCommPort() override { return port_; }
  // The command line keeps no settings between runs.
  void WriteCommPort(const std::string&) override {}
  int BareBoardTest() const override;

 private:
  std::string port_;
  bool bareBoard_;
};

class CliDocument {
 public:
  explicit CliDocument(const TransferOptions& options);
  CliDocument(const CliDocument&) = delete;
  CliDocument& operator=(const CliDocument&) = delete;

  model::CConfigDoc& doc() { return doc_; }
  int BareBoardTest() const { return settings_.BareBoardTest(); }
  // Closes the session (whatever the transfer left open) and ends the
  // progress line.
  void EndTransfer();

 private:
  CliSettings settings_;
  CliPasswordPrompt prompt_;
  StderrFrameTrace trace_;
  // Progress and trace would write over each other: one at a time.
  TerminalProgress progress_;
  model::CConfigDoc doc_;
};

// The summary lines of the document on stdout, or "None" when it holds no
// configuration date, as the main window shows them.
void PrintSummary(const model::CConfigDoc& doc);

}  // namespace cli
