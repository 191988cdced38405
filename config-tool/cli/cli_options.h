// Options that several commands share, defined once: the port, the
// tester's password, the bare-board mode and the frame trace.
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace cli {

// What a transfer needs from its command line.
struct TransferOptions {
  std::string port;
  std::optional<std::string> password;
  bool bareBoard = false;
  bool trace = false;
};

// --port PORT (required).
void AddPortOption(CLI::App& command, TransferOptions& options);
// --password PW: at most 10 characters.
void AddPasswordOption(CLI::App& command, TransferOptions& options);
// --bare-board: the bare-board calibration (item 13) takes part.
void AddBareBoardOption(CLI::App& command, TransferOptions& options);
// --trace: every frame on stderr.
void AddTraceOption(CLI::App& command, TransferOptions& options);

}  // namespace cli
