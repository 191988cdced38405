#include "terminal/cli/cli_commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "terminal/cli/commands.h"

namespace mirandex {

namespace {

constexpr char kPortHelp[] =
    "the tester's port: a device path (/dev/ttyUSB0) on Linux, a port name "
    "(COM3) on Windows";

// An empty name would only fail later as "Can't open " with nothing after.
void AddPort(CLI::App& command, std::string& port) {
  command.add_option("--port", port, kPortHelp)
      ->required()
      ->check(CLI::Validator(
          [](const std::string& name) {
            return name.empty() ? std::string("a port name is needed")
                                : std::string();
          },
          ""));
}

void AddBaud(CLI::App& command, uint32_t& baud) {
  command.add_option("--baud", baud, "line rate in Software Update Mode")
      ->check(CLI::IsMember({9600, 19200, 28800, 57600}))
      ->capture_default_str();
}

void AddCapture(CLI::App& app, std::function<int()>& run) {
  auto options = std::make_shared<CaptureOptions>();
  CLI::App* command = app.add_subcommand(
      "capture",
      "Wait for the screen images the tester sends (57600 baud) and save "
      "them as bitmap files; the path of each file saved goes to standard "
      "output");
  AddPort(*command, options->port);
  command
      ->add_option("-o,--output", options->output,
                   "bitmap file of the first image; the next ones get "
                   "-2, -3, ... before the extension")
      ->required();
  command->add_flag("--inverted", options->inverted,
                    "save every pixel flipped");
  command->add_option("--count", options->count, "images to save")
      ->check(CLI::Range(1, 9999))
      ->capture_default_str();
  command
      ->add_option("--timeout", options->timeoutSeconds,
                   "seconds to wait for each image")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  command->callback(
      [&run, options] { run = [options] { return RunCapture(*options); }; });
}

void AddDecode(CLI::App& app, std::function<int()>& run) {
  auto options = std::make_shared<DecodeOptions>();
  CLI::App* command = app.add_subcommand(
      "decode",
      "Save the first complete screen image of a recorded byte stream as a "
      "bitmap file");
  command->add_option("STREAM", options->stream, "the recorded bytes")
      ->required();
  command->add_option("-o,--output", options->output, "bitmap file")
      ->required();
  command->add_flag("--inverted", options->inverted,
                    "save every pixel flipped");
  command->callback(
      [&run, options] { run = [options] { return RunDecode(*options); }; });
}

void AddDownload(CLI::App& app, std::function<int()>& run) {
  auto options = std::make_shared<DownloadOptions>();
  CLI::App* command = app.add_subcommand(
      "download",
      "Send a file to the tester as it is, paced by the tester's XON/XOFF; "
      "what the tester sends goes to standard output");
  AddPort(*command, options->port);
  AddBaud(*command, options->baud);
  command
      ->add_option("--listen", options->listenSeconds,
                   "after the file, show what the tester sends until it "
                   "has been quiet this many seconds")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  command->add_option("FILE", options->file, "the file to send")->required();
  command->callback(
      [&run, options] { run = [options] { return RunDownload(*options); }; });
}

void AddMonitor(CLI::App& app, std::function<int()>& run) {
  auto options = std::make_shared<MonitorOptions>();
  CLI::App* command =
      app.add_subcommand("monitor", "Show what the tester sends until Ctrl-C");
  AddPort(*command, options->port);
  AddBaud(*command, options->baud);
  command->callback(
      [&run, options] { run = [options] { return RunMonitor(*options); }; });
}

}  // namespace

void AddCommands(CLI::App& app, std::function<int()>& run) {
  AddCapture(app, run);
  AddDecode(app, run);
  AddDownload(app, run);
  AddMonitor(app, run);
}

int RunCommandLine(int argc, char** argv) {
  CLI::App app(
      "mirandex-cli: the tester terminal on the command line: screen "
      "capture, file download, monitor",
      "mirandex-cli");
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 done; 1 the port, a file or the tester failed, or "
      "Ctrl-C stopped the work; 2 a bad command line.");
  std::function<int()> run;
  AddCommands(app, run);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help
    std::fprintf(stderr, "mirandex-cli: %s\n\n%s", e.what(),
                 app.help().c_str());
    return kExitUsage;
  }
  return run();
}

}  // namespace mirandex
