// What the simulator tells about its traffic: nothing by default, lines on
// stderr with --verbose, and the same lines in a file with --trace FILE.
// Each line starts with the seconds since the simulator started.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace sim {

class SimLog {
 public:
  SimLog() = default;
  ~SimLog();
  SimLog(const SimLog&) = delete;
  SimLog& operator=(const SimLog&) = delete;

  void ToStderr() { sinks_.push_back(stderr); }
  // false when the file cannot be created.
  bool ToFile(const std::string& path);

  void Line(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

 private:
  std::vector<FILE*> sinks_;
  FILE* file_ = nullptr;
  std::chrono::steady_clock::time_point start_ =
      std::chrono::steady_clock::now();
};

}  // namespace sim
