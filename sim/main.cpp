// tester-sim: a simulated tester on a pseudo-terminal, for the integration
// tests and the demonstration. It serves the KRP protocol until SIGINT or
// SIGTERM, then removes its link and, with --state-out, writes its items.
// With --screen or --download-sink it is the tester that the terminal
// talks to instead.
#include <csignal>
#include <cstdio>

#include "sim/serve_loop.h"
#include "sim/set_rules.h"
#include "sim/sim_options.h"
#include "sim/terminal_modes.h"
#include "sim/tester_items.h"

namespace {

constexpr int kExitBadItems = 2;  // as for a bad command line

// Set by SIGINT/SIGTERM; the loop polls with these signals let through.
volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// Blocks the stop signals except while the loop waits, so that a signal
// cannot slip in between checking the flag and starting to wait.
sigset_t InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigset_t stopSignals, waitMask;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);
  return waitMask;
}

bool SetUpLog(const sim::SimOptions& options, sim::SimLog& log) {
  if (options.verbose) log.ToStderr();
  if (options.traceFile.empty() || log.ToFile(options.traceFile)) return true;
  std::fprintf(stderr, "tester-sim: cannot create %s\n",
               options.traceFile.c_str());
  return false;
}

bool WriteState(const sim::SimOptions& options, const sim::ItemStore& store,
                sim::SimLog& log) {
  if (options.stateOut.empty()) return true;
  const std::vector<uint8_t>* clock = nullptr;
  if (store.Find(11, 0, &clock) == sim::ItemStore::Lookup::kFound)
    log.Line("tester clock at exit: %s", sim::DateTimeText(*clock).c_str());
  std::string error;
  if (sim::WriteTesterState(options.stateOut, store, error)) return true;
  std::fprintf(stderr, "tester-sim: %s\n", error.c_str());
  return false;
}

int Serve(const sim::SimOptions& options, sim::ItemStore& store,
          sim::SimLog& log, const sigset_t& waitMask) {
  sim::TesterPeer peer(store, {options.baudIndex, options.password,
                               options.interimAcks, options.saveStepMs});
  peer.SetNoteSink(
      [&log](const std::string& note) { log.Line("  %s", note.c_str()); });
  sim::FaultInjector faults(options.faults);
  sim::PtyEndpoint pty;
  if (!pty.Open(options.linkPath)) {
    std::fprintf(stderr, "tester-sim: %s\n", pty.error().c_str());
    return 1;
  }
  log.Line("tester at %u baud on %s -> %s", peer.lineRate(),
           options.linkPath.c_str(), pty.slavePath().c_str());
  sim::ServeLoop loop(pty, peer, faults, log, options.line);
  const int result = loop.Run(waitMask, stopRequested);
  pty.Close();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  sim::SimOptions options;
  if (const std::optional<int> exitCode =
          sim::ParseSimOptions(argc, argv, options))
    return *exitCode;
  sim::ItemStore store;
  std::string error;
  if (!sim::LoadTesterItems(options.items, store, error)) {
    std::fprintf(stderr, "tester-sim: %s\n", error.c_str());
    return kExitBadItems;
  }
  sim::SimLog log;
  if (!SetUpLog(options, log)) return 1;
  const sigset_t waitMask = InstallStopSignals();
  if (options.screen.on)
    return sim::SendScreen(options, log, waitMask, stopRequested);
  if (!options.sink.file.empty())
    return sim::TakeDownloads(options, log, waitMask, stopRequested);
  const int result = Serve(options, store, log, waitMask);
  return WriteState(options, store, log) ? result : 1;
}
