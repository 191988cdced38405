// The commands of mirandex-cli, each a function from its options to an
// exit code. cli_commands.cpp binds them to the command line.
#pragma once

#include <cstdint>
#include <string>

#include "common/cli/exit_code.h"

namespace mirandex {

// kExitFailure: the port, a file or the tester failed (why on stderr), or
// Ctrl-C stopped the work.
using clisupport::kExitFailure;
using clisupport::kExitSuccess;
using clisupport::kExitUsage;

struct CaptureOptions {
  std::string port;
  std::string output;
  bool inverted = false;
  int count = 1;
  double timeoutSeconds = 60;  // for each image
};

struct DecodeOptions {
  std::string stream;
  std::string output;
  bool inverted = false;
};

struct DownloadOptions {
  std::string port;
  uint32_t baud = 57600;
  std::string file;
  double listenSeconds = 1;  // after the file: until the tester is quiet
};

struct MonitorOptions {
  std::string port;
  uint32_t baud = 57600;
};

// capture: saves the screen images the tester sends.
int RunCapture(const CaptureOptions& options);
// decode: saves the first image of a recorded byte stream.
int RunDecode(const DecodeOptions& options);
// download: sends a file under XON/XOFF and shows what the tester answers.
int RunDownload(const DownloadOptions& options);
// monitor: shows what the tester sends until Ctrl-C.
int RunMonitor(const MonitorOptions& options);

}  // namespace mirandex
