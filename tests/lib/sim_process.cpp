/*
 * Runs tester-sim as a child through posix_spawn, with its standard output and error sent to files
 * in a temporary folder of its own. Start spawns it and polls every 20 ms, up to 250 times, for
 * the link path to appear, failing early if the child has exited. Stop sends SIGTERM and reaps the
 * child. The destructor stops any child still running, reports a nonzero status as a test failure,
 * and removes the folder.
 */
#include "tests/lib/sim_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace simtest {
namespace {

constexpr auto kLinkPoll = std::chrono::milliseconds(20);
constexpr int kLinkPolls = 250;  // 5 s

}  // namespace

SimProcess::SimProcess() {
  // mkdtemp fills in the X's in place, so the name must be a writable array; dir_ keeps a copy.
  char name[] = "/tmp/tester-sim-test-XXXXXX";
  dir_ = mkdtemp(name);
  link_ = dir_ + "/tester";
}

// A simulator still running at the end of a test must stop cleanly too (a
// sanitizer's report would end it otherwise).
SimProcess::~SimProcess() {
  if (pid_ > 0) {
    const int status = Stop();
    if (status != 0)
      ADD_FAILURE() << "tester-sim ended with " << status << ": " << Stderr();
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

pid_t SimProcess::Spawn(const std::vector<std::string>& args) {
  // The fixed --link and --trace arguments come first, then the caller's.
  std::vector<std::string> words = {TESTER_SIM_PATH, "--link", link_, "--trace",
                                    File("trace")};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // posix_spawn needs a null-ended char* array; the pointers stay valid while words lives.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                   File("stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                   File("stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

::testing::AssertionResult SimProcess::Start(
    const std::vector<std::string>& args) {
  pid_ = Spawn(args);
  if (pid_ < 0)
    return ::testing::AssertionFailure() << "cannot start tester-sim";
  for (int poll = 0; poll < kLinkPolls; ++poll) {
    if (LinkExists()) return ::testing::AssertionSuccess();
    int status = 0;
    // With WNOHANG, waitpid returns the pid only if the child has already exited. Reaping it here
    // and clearing pid_ stops the destructor from trying to stop it.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return ::testing::AssertionFailure()
             << "tester-sim exited with " << Status(status) << ": " << Stderr();
    }
    std::this_thread::sleep_for(kLinkPoll);
  }
  return ::testing::AssertionFailure() << "no link after 5 s";
}

int SimProcess::RunToExit(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return Status(status);
}

int SimProcess::Stop() {
  if (pid_ < 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  const pid_t waited = waitpid(pid_, &status, 0);
  pid_ = -1;
  return waited < 0 ? -1 : Status(status);
}

int SimProcess::Status(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  // A child killed by SIGTERM (15) reports 143.
  return 128 + WTERMSIG(waitStatus);
}

bool SimProcess::LinkExists() const {
  struct stat status {};
  // lstat inspects the link itself, so a link whose target is gone still counts as present.
  return lstat(link_.c_str(), &status) == 0;
}

std::string SimProcess::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace simtest
