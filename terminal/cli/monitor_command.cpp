// monitor: the port in Software Update Mode; what the tester sends goes to
// stdout as it comes, byte for byte, until Ctrl-C.
#include <chrono>
#include <cstdio>
#include <thread>

#include "common/cli/console.h"
#include "common/cli/stop_signal.h"
#include "terminal/cli/cli_output.h"
#include "terminal/cli/commands.h"
#include "terminal/terminal_session.h"

namespace mirandex {

int RunMonitor(const MonitorOptions& o) {
  clisupport::InstallStopSignal();
  clisupport::SetBinary(stdout);
  terminal::TerminalSession session(terminal::CreateTerminalPort());
  terminal::ReceiveSinks sinks;
  sinks.character = [](uint8_t b) { std::fputc(b, stdout); };
  if (!OpenPort(session, o.port, terminal::TerminalMode::SoftwareUpdate, o.baud,
                std::move(sinks)))
    return kExitFailure;
  // The receive thread writes; this one shows it every few milliseconds.
  while (clisupport::StopRequests() == 0 && session.receiving()) {
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const bool portFailed = clisupport::StopRequests() == 0;
  const uint32_t error = session.readError();
  session.Close();
  std::fflush(stdout);
  if (!portFailed) return kExitSuccess;
  PrintMessage("reading " + o.port + " failed: " + SystemText(error));
  return kExitFailure;
}

}  // namespace mirandex
