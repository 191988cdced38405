// Drives a program's windows from outside, as a user would, with the
// commands of gui_commands.h. Which program: see gui_windows.h (GUI_TITLE,
// GUI_MARKER); the program may run on a wine desktop of its own, named by
// GUI_DESKTOP.
//
//   gui_driver COMMAND [ARGS]  runs one command: prints what it read as it
//                              is (a text's "\r\n" reads back as it is);
//                              a failure is a line on stderr and exit 1
//   gui_driver                 runs many: reads one command a line on stdin,
//                              its words separated by tabs, and answers
//                              each with exactly one line on stdout (see
//                              Reply::Line: "ok TEXT" or "error: WHY"),
//                              until stdin ends
//
// A window test keeps one driver running for the whole case: a start of
// wine for every command cost more than most commands do.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui_commands.h"
#include "gui_reply.h"
#include "gui_windows.h"

namespace {

// One command, run on a thread of its own that joins the desktop
// GUI_DESKTOP names, when it names one, and ends with the command. A
// thread on the program's desktop keeps that desktop open, and wine's
// manager of it (the process a test waits for) would not end with the
// program. Nor could a thread that has sent a message, and so has a message
// queue, change desktops to the one of the program's next start.
struct Job {
  const gui::Words* words;
  gui::Reply reply;
  HDESK desktop = nullptr;
};

BOOL CALLBACK FoundWindow(HWND, LPARAM lParam) {
  *reinterpret_cast<bool*>(lParam) = true;
  return FALSE;
}

// The desktop comes into being with the program's start: waited for until
// a window shows on it. A thread that joins it earlier, before the desktop
// window exists, makes wine start another manager for it; the one the test
// started would then start the program and end at once, and the test could
// no longer tell when the program has ended.
bool JoinDesktop(const char* name, Job& job) {
  const ULONGLONG deadline = GetTickCount64() + gui::kPatienceMs;
  while (GetTickCount64() < deadline) {
    if ((job.desktop = OpenDesktopA(name, 0, FALSE, GENERIC_ALL)) != nullptr) {
      bool shown = false;
      EnumDesktopWindows(job.desktop, FoundWindow,
                         reinterpret_cast<LPARAM>(&shown));
      if (shown) {
        if (SetThreadDesktop(job.desktop)) return true;
        job.reply.Fail(std::string("could not join desktop \"") + name + "\"");
        return false;
      }
      CloseDesktop(job.desktop);
      job.desktop = nullptr;
    }
    Sleep(gui::kPollMs);
  }
  job.reply.Fail(std::string("no desktop \"") + name + "\" to join");
  return false;
}

DWORD WINAPI RunJob(void* parameter) {
  auto* job = static_cast<Job*>(parameter);
  const char* name = std::getenv("GUI_DESKTOP");
  if (name == nullptr || *name == '\0' || !gui::OnDesktop(*job->words) ||
      JoinDesktop(name, *job))
    gui::Run(*job->words, job->reply);
  return 0;
}

gui::Reply RunOne(const gui::Words& words) {
  Job job{&words, {}};
  HANDLE thread = CreateThread(nullptr, 0, RunJob, &job, 0, nullptr);
  if (thread == nullptr) {
    job.reply.Fail("no thread for the command");
    return job.reply;
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  if (job.desktop != nullptr) CloseDesktop(job.desktop);
  return job.reply;
}

gui::Words Split(const std::string& line) {
  gui::Words words;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    words.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return words;
    start = tab + 1;
  }
}

// A line of stdin without its line end; false at the end of stdin.
bool ReadLine(std::string& line) {
  line.clear();
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') line += static_cast<char>(c);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return c != EOF || !line.empty();
}

int Serve() {
  _setmode(_fileno(stdin), _O_BINARY);
  std::string line;
  while (ReadLine(line)) {
    std::printf("%s\n", RunOne(Split(line)).Line().c_str());
    std::fflush(stdout);
  }
  return 0;
}

int RunArguments(int argc, char** argv) {
  const gui::Reply reply = RunOne(gui::Words(argv + 1, argv + argc));
  std::fwrite(reply.text().data(), 1, reply.text().size(), stdout);
  std::fflush(stdout);
  if (!reply.failed()) return 0;
  std::fprintf(stderr, "gui_driver: %s\n", reply.error().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  return argc > 1 ? RunArguments(argc, argv) : Serve();
}
