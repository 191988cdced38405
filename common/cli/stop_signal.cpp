#include "common/cli/stop_signal.h"

#include <atomic>
#include <csignal>

namespace clisupport {

namespace {

// The one global: a signal handler has nowhere else to leave its news.
std::atomic<int> gStopRequests{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) {
  gStopRequests.fetch_add(1);
  // Windows resets the handler before calling it.
  std::signal(signal, OnStopSignal);
}

}  // namespace

void InstallStopSignal() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

int StopRequests() { return gStopRequests.load(); }

}  // namespace clisupport
