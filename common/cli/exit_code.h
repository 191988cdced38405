// The exit status both command-line tools end with. A tool with an outcome
// of its own numbers it from kExitUsage + 1 on.
#pragma once

namespace clisupport {

enum ExitCode : int {
  kExitSuccess = 0,
  kExitFailure = 1,  // the work failed; the reason is on stderr
  kExitUsage = 2,    // a bad command line
};

}  // namespace clisupport
