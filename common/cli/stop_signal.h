// Ctrl-C (and SIGTERM): the handler only counts; the commands look at the
// count between their waits, so that the first request stops in an orderly
// way and a second one can stop at once.
#pragma once

namespace clisupport {

void InstallStopSignal();

// How many times the user asked to stop since the start.
int StopRequests();

}  // namespace clisupport
