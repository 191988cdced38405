/*
 * Takes the characters due by now from the transmitter, logs each frame begun among them, then
 * writes them with Send's two-second wait.
 */
#include "sim/send_due.h"

#include <vector>

namespace sim {

void SendDue(Transmitter& transmitter, PtyEndpoint& pty, SimLog& log,
             const char* what) {
  std::vector<std::string> started;
  const std::string due = transmitter.TakeDue(SimClock::now(), &started);
  for (const std::string& label : started) log.Line("< %s", label.c_str());
  if (due.empty()) return;
  if (!pty.Send(due)) log.Line("%s not taken by the host", what);
}

}  // namespace sim
