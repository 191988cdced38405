// tester-sim as a child process of a test: started on a link in a folder
// of its own, waited for until the link exists (never a fixed sleep), and
// stopped by its pid with SIGTERM. Its trace, standard output and standard
// error are kept in the folder for the test to read.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simtest {

class SimProcess {
 public:
  SimProcess();
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Starts tester-sim with args after its --link and --trace; fails when
  // it exits or has not made its link within 5 s.
  ::testing::AssertionResult Start(const std::vector<std::string>& args);
  // Runs tester-sim with args (it is expected to refuse to start) and
  // returns its exit status.
  int RunToExit(const std::vector<std::string>& args);
  // SIGTERM and the exit status (128 + signal when it was killed).
  int Stop();

  const std::string& port() const { return link_; }
  std::string File(const std::string& name) const { return dir_ + "/" + name; }
  std::string Trace() const { return Read("trace"); }
  std::string Stderr() const { return Read("stderr"); }
  // Whether the link is still there (the line has not been cut).
  bool LinkExists() const;

 private:
  pid_t Spawn(const std::vector<std::string>& args);
  std::string Read(const std::string& name) const;
  static int Status(int waitStatus);

  std::string dir_;
  std::string link_;
  pid_t pid_ = -1;
};

}  // namespace simtest
