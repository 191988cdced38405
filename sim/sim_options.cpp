#include "sim/sim_options.h"

#include <CLI/CLI.hpp>

namespace sim {
namespace {

constexpr size_t kMaxPassword = 10;  // the field holds 10 and a NUL

std::string CheckPassword(const std::string& password) {
  return password.size() <= kMaxPassword
             ? std::string()
             : std::string("a tester password has at most 10 characters");
}

void DefineOptions(CLI::App& app, SimOptions& options) {
  app.add_option("--link", options.linkPath,
                 "the path at which the pseudo-terminal is linked")
      ->required()
      ->type_name("PATH");
  app.add_option("--baud-index", options.baudIndex,
                 "the rate the tester listens at: 0 9600 (default), "
                 "1 19200, 2 28800")
      ->check(CLI::Range(0, 2))
      ->type_name("N");
  app.add_option_function<std::string>(
         "--password",
         [&options](const std::string& pw) { options.password = pw; },
         "the tester's configuration password (default: none, any "
         "password is accepted)")
      ->check(CLI::Validator(CheckPassword, ""))
      ->type_name("PW");
  app.add_flag("--verbose", options.verbose, "log the traffic on stderr");
  app.add_option("--trace", options.traceFile, "log the traffic into FILE")
      ->type_name("FILE");
}

}  // namespace

std::optional<int> ParseSimOptions(int argc, char** argv, SimOptions& options) {
  CLI::App app(
      "A simulated tester on a pseudo-terminal; it serves the KRP "
      "protocol until SIGINT or SIGTERM.",
      "tester-sim");
  DefineOptions(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : 2;
  }
  return std::nullopt;
}

}  // namespace sim
