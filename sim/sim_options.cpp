#include "sim/sim_options.h"

#include <cstring>

namespace sim {
namespace {

constexpr size_t kMaxPassword = 10;  // the field holds 10 and a NUL

bool TakeValue(int argc, char** argv, int& i, std::string& value,
               std::string& error) {
  if (i + 1 >= argc) {
    error = std::string(argv[i]) + " needs a value";
    return false;
  }
  value = argv[++i];
  return true;
}

bool ParseBaudIndex(const std::string& text, int& index, std::string& error) {
  if (text != "0" && text != "1" && text != "2") {
    error = "--baud-index takes 0 (9600), 1 (19200) or 2 (28800)";
    return false;
  }
  index = text[0] - '0';
  return true;
}

bool TakeOption(int argc, char** argv, int& i, SimOptions& options,
                std::string& error) {
  const char* arg = argv[i];
  std::string value;
  if (std::strcmp(arg, "--verbose") == 0) {
    options.verbose = true;
    return true;
  }
  if (std::strcmp(arg, "--link") == 0)
    return TakeValue(argc, argv, i, options.linkPath, error);
  if (std::strcmp(arg, "--trace") == 0)
    return TakeValue(argc, argv, i, options.traceFile, error);
  if (std::strcmp(arg, "--baud-index") == 0)
    return TakeValue(argc, argv, i, value, error) &&
           ParseBaudIndex(value, options.baudIndex, error);
  if (std::strcmp(arg, "--password") == 0) {
    if (!TakeValue(argc, argv, i, value, error)) return false;
    if (value.size() > kMaxPassword) {
      error = "a tester password has at most 10 characters";
      return false;
    }
    options.password = value;
    return true;
  }
  error = std::string("unknown option ") + arg;
  return false;
}

}  // namespace

const char kSimUsage[] =
    "usage: tester-sim --link PATH [--baud-index 0|1|2] [--password PW]\n"
    "                  [--verbose] [--trace FILE]\n"
    "Simulates a tester on a pseudo-terminal whose slave is linked at PATH.\n"
    "  --baud-index  the rate the tester listens at: 0 9600 (default),\n"
    "                1 19200, 2 28800\n"
    "  --password    the tester's configuration password (default: none,\n"
    "                any password is accepted)\n"
    "  --verbose     log the traffic on stderr\n"
    "  --trace FILE  log the traffic into FILE\n";

bool ParseSimOptions(int argc, char** argv, SimOptions& options,
                     std::string& error) {
  error.clear();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return false;
    if (!TakeOption(argc, argv, i, options, error)) return false;
  }
  if (options.linkPath.empty()) {
    error = "--link PATH is required";
    return false;
  }
  return true;
}

}  // namespace sim
