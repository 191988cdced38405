// The tester's two modes for the terminal, each in place of the KRP
// protocol: sending pictures of its screen (--screen) and taking a
// software download (--download-sink). Each opens the line, runs until
// stop is set and returns the exit code: 0, 1 when the line or a file
// fails, 2 when the picture given is not a screen bitmap.
#pragma once

#include <csignal>

#include "sim/sim_log.h"
#include "sim/sim_options.h"

namespace sim {

int SendScreen(const SimOptions& options, SimLog& log, const sigset_t& waitMask,
               const volatile sig_atomic_t& stop);

int TakeDownloads(const SimOptions& options, SimLog& log,
                  const sigset_t& waitMask, const volatile sig_atomic_t& stop);

}  // namespace sim
