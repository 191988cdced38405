// The command line of tester-sim.
#pragma once

#include <optional>
#include <string>

#include "sim/fault_injector.h"
#include "sim/serve_loop.h"
#include "sim/sink_loop.h"
#include "sim/tester_items.h"

namespace sim {

// --screen: pictures instead of the KRP protocol.
struct ScreenOptions {
  bool on = false;
  std::string file;  // empty: the built-in test pattern
  double everySeconds = 1.0;
  std::string outFile;  // the picture shown, saved as a bitmap
};

struct SimOptions {
  std::string linkPath;
  int baudIndex = 0;
  std::optional<std::string> password;
  ItemsOptions items;
  std::string stateOut;
  unsigned interimAcks = 0;
  uint32_t saveStepMs = 100;
  LineOptions line;
  FaultOptions faults;
  bool verbose = false;
  std::string traceFile;
  ScreenOptions screen;
  SinkOptions sink;  // --download-sink: takes a download instead
};

// Parses the command line into options. Returns the exit code to end with
// when the program should not run (0 after --help, 2 for a bad command
// line, with the reason on stderr), or nothing to go on.
std::optional<int> ParseSimOptions(int argc, char** argv, SimOptions& options);

}  // namespace sim
