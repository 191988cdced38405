// The command line of tester-sim.
#pragma once

#include <optional>
#include <string>

namespace sim {

struct SimOptions {
  std::string linkPath;
  int baudIndex = 0;
  std::optional<std::string> password;
  bool verbose = false;
  std::string traceFile;
};

// Parses argv; false with error set for a bad command line (and for
// --help, with error empty).
bool ParseSimOptions(int argc, char** argv, SimOptions& options,
                     std::string& error);

extern const char kSimUsage[];

}  // namespace sim
