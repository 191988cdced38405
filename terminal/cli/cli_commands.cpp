/*
 * Defines the four subcommands of mirandex-cli with CLI11. Each Define function makes a shared
 * options struct, binds the command's options and flags to its fields, with range or membership
 * checks, and hands the struct and its Run function to RunWhenChosen. The chosen command then runs
 * on the parsed values. Commands() is the table of names, descriptions and define functions, and
 * RunCommandLine passes it with the app to the shared runner.
 */
#include "terminal/cli/cli_commands.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "common/cli/command_table.h"
#include "common/cli/port_option.h"
#include "terminal/cli/commands.h"

namespace mirandex {

namespace {

// Shared by the three commands that open a port; decode reads a recorded file instead.
constexpr char kPortHelp[] =
    "the tester's port: a device path (/dev/ttyUSB0) on Linux, a port name "
    "(COM3) on Windows";

// Only four rates pass the check. capture_default_str shows the field's initial value, 57600 from
// the options struct, as the default in the help. Capture never calls this because its rate is the
// fixed kCaptureBaud.
void AddBaud(CLI::App& command, uint32_t& baud) {
  command.add_option("--baud", baud, "line rate in Software Update Mode")
      ->check(CLI::IsMember({9600, 19200, 28800, 57600}))
      ->capture_default_str();
}

void DefineCapture(CLI::App& command, clisupport::Run& run) {
  // CLI11 keeps references to the fields it binds, and parsing happens after this function
  // returns, so the shared pointer keeps the struct alive until the command runs.
  auto options = std::make_shared<CaptureOptions>();
  clisupport::AddPortOption(command, options->port, kPortHelp);
  command
      .add_option("-o,--output", options->output,
                  "bitmap file of the first image; the next ones get "
                  "-2, -3, ... before the extension")
      ->required();
  command.add_flag("--inverted", options->inverted, "save every pixel flipped");
  // The range bounds how many numbered files one run can produce.
  command.add_option("--count", options->count, "images to save")
      ->check(CLI::Range(1, 9999))
      ->capture_default_str();
  // PositiveNumber rejects 0 and negative values, so each image's deadline lies after the moment
  // its wait starts.
  command
      .add_option("--timeout", options->timeoutSeconds,
                  "seconds to wait for each image")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  clisupport::RunWhenChosen(command, run, options, RunCapture);
}

void DefineDecode(CLI::App& command, clisupport::Run& run) {
  auto options = std::make_shared<DecodeOptions>();
  command.add_option("STREAM", options->stream, "the recorded bytes")
      ->required();
  command.add_option("-o,--output", options->output, "bitmap file")->required();
  command.add_flag("--inverted", options->inverted, "save every pixel flipped");
  clisupport::RunWhenChosen(command, run, options, RunDecode);
}

void DefineDownload(CLI::App& command, clisupport::Run& run) {
  auto options = std::make_shared<DownloadOptions>();
  clisupport::AddPortOption(command, options->port, kPortHelp);
  AddBaud(command, options->baud);
  command
      .add_option("--listen", options->listenSeconds,
                  "after the file, show what the tester sends until it "
                  "has been quiet this many seconds")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  command.add_option("FILE", options->file, "the file to send")->required();
  clisupport::RunWhenChosen(command, run, options, RunDownload);
}

void DefineMonitor(CLI::App& command, clisupport::Run& run) {
  auto options = std::make_shared<MonitorOptions>();
  clisupport::AddPortOption(command, options->port, kPortHelp);
  AddBaud(command, options->baud);
  clisupport::RunWhenChosen(command, run, options, RunMonitor);
}

const std::vector<clisupport::Command>& Commands() {
  // A function-local static, built once on first use and shared by every later call.
  static const std::vector<clisupport::Command> commands = {
      {"capture",
       "Wait for the screen images the tester sends (57600 baud) and save "
       "them as bitmap files; the path of each file saved goes to standard "
       "output",
       DefineCapture},
      {"decode",
       "Save the first complete screen image of a recorded byte stream as a "
       "bitmap file",
       DefineDecode},
      {"download",
       "Send a file to the tester as it is, paced by the tester's XON/XOFF; "
       "what the tester sends goes to standard output",
       DefineDownload},
      {"monitor", "Show what the tester sends until Ctrl-C", DefineMonitor},
  };
  return commands;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  CLI::App app(
      "mirandex-cli: the tester terminal on the command line: screen "
      "capture, file download, monitor",
      "mirandex-cli");
  app.footer(
      "Exit status: 0 done; 1 the port, a file or the tester failed, or "
      "Ctrl-C stopped the work; 2 a bad command line.");
  return clisupport::RunCommandLine(app, Commands(), argc, argv,
                                    clisupport::UsageReport::kToolNameAndHelp);
}

}  // namespace mirandex
