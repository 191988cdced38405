/*
 * Writes each line, stamped with the seconds since the log was made, to every sink added; with no
 * sink it writes nothing.
 */
#include "sim/sim_log.h"

#include <cstdarg>

namespace sim {

SimLog::~SimLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool SimLog::ToFile(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) return false;
  sinks_.push_back(file_);
  return true;
}

void SimLog::Line(const char* format, ...) {
  if (sinks_.empty()) return;
  const std::chrono::duration<double> since =
      std::chrono::steady_clock::now() - start_;
  for (FILE* sink : sinks_) {
    std::fprintf(sink, "%10.3f ", since.count());
    va_list args;
    // The arguments are started anew for each sink, since vfprintf uses up a va_list.
    va_start(args, format);
    std::vfprintf(sink, format, args);
    va_end(args);
    std::fputc('\n', sink);
    // Lines are read while the simulator runs (and after a kill).
    std::fflush(sink);
  }
}

}  // namespace sim
