/*
 * Builds tester-sim's command line with CLI11. Each Define function adds one group of options that
 * write straight into SimOptions fields, with ranges and dependencies checked by the library. The
 * screen option is defined before the sink options because --download-sink excludes it.
 * ParseSimOptions parses, sets screen.on from whether --screen appeared, and turns a parse error
 * or help request into an exit code.
 */
#include "sim/sim_options.h"

#include <CLI/CLI.hpp>

namespace sim {
namespace {

constexpr size_t kMaxPassword = 10;  // the field holds 10 and a NUL

// A CLI11 validator: an empty string accepts the value, and any other text is the error shown.
std::string CheckPassword(const std::string& password) {
  return password.size() <= kMaxPassword
             ? std::string()
             : std::string("a tester password has at most 10 characters");
}

void DefineTesterOptions(CLI::App& app, SimOptions& options) {
  app.add_option("--link", options.linkPath,
                 "the path at which the pseudo-terminal is linked")
      ->required()
      ->type_name("PATH");
  app.add_option("--baud-index", options.baudIndex,
                 "the rate the tester listens at: 0 9600 (default), "
                 "1 19200, 2 28800")
      ->check(CLI::Range(0, 2))
      ->type_name("N");
  // Set through a function so the optional stays empty unless --password is given; empty then
  // means any password is accepted.
  app.add_option_function<std::string>(
         "--password",
         [&options](const std::string& pw) { options.password = pw; },
         "the tester's configuration password (default: none, any "
         "password is accepted)")
      ->check(CLI::Validator(CheckPassword, ""))
      ->type_name("PW");
  app.add_option("--interim-acks", options.interimAcks,
                 "Interim ACKs a save sends before its Final ACK (default 0)")
      ->check(CLI::Range(0, 100))
      ->type_name("K");
  app.add_option("--save-step", options.saveStepMs,
                 "milliseconds between a save's answers (default 100)")
      ->check(CLI::Range(1, 60000))
      ->type_name("MS");
}

void DefineItemOptions(CLI::App& app, SimOptions& options) {
  app.add_option("--items", options.items.itemsFile,
                 "the tester's items from a .cfg file (default: the "
                 "built-in tester)")
      ->type_name("FILE.cfg");
  app.add_flag("--bare-board", options.items.bareBoard,
               "a bare-board tester: it answers item 13");
  // Takes a comma list or repeated options. The range check runs on each element first, so the
  // cast to uint8_t keeps every value: 300 is refused rather than becoming 44.
  app.add_option_function<std::vector<int>>(
         "--unknown",
         [&options](const std::vector<int>& items) {
           for (int item : items)
             options.items.unknown.push_back(static_cast<uint8_t>(item));
         },
         "items the tester does not know (NAK 4)")
      ->delimiter(',')
      ->check(CLI::Range(0, 255))
      ->type_name("ID,...");
  app.add_option("--state-out", options.stateOut,
                 "write the tester's items to FILE.cfg on exit")
      ->type_name("FILE.cfg");
}

void DefineLineOptions(CLI::App& app, SimOptions& options) {
  app.add_flag("--pace", options.line.pace,
               "send each character at the line's rate (10 bits)");
  app.add_option("--turnaround", options.line.turnaroundMs,
                 "milliseconds before each answer")
      ->check(CLI::Range(0, 60000))
      ->type_name("MS");
  app.add_flag("--verbose", options.verbose, "log the traffic on stderr");
  app.add_option("--trace", options.traceFile,
                 "log every frame, decoded, with its time into FILE")
      ->type_name("FILE");
}

void DefineFaultOptions(CLI::App& app, SimOptions& options) {
  FaultOptions& faults = options.faults;
  app.add_option("--seed", faults.seed, "seed of the faults (default 0)")
      ->type_name("N");
  // Each entry points at its field in options.faults, so one loop gives all six rate options the
  // same range check and help text.
  const struct {
    const char* name;
    double* rate;
    const char* what;
  } rates[] = {
      {"--drop-rate", &faults.rates.drop, "answers lost"},
      {"--corrupt-rate", &faults.rates.corrupt, "answers with a changed digit"},
      {"--duplicate-rate", &faults.rates.duplicate, "answers sent twice"},
      {"--stray-rate", &faults.rates.stray, "answers after line noise"},
      {"--late-rate", &faults.rates.late, "answers 500 ms late"},
      {"--foreign-seq-rate", &faults.rates.foreignSeq,
       "answers after a frame with another sequence number"},
  };
  for (const auto& rate : rates)
    app.add_option(rate.name, *rate.rate,
                   std::string("probability of ") + rate.what)
        ->check(CLI::Range(0.0, 1.0))
        ->type_name("P");
  // A text that is not ITEM.INSTANCE throws a ValidationError, which ParseSimOptions catches as a
  // parse error and turns into exit code 2.
  app.add_option_function<std::vector<std::string>>(
         "--silent-on",
         [&faults](const std::vector<std::string>& addresses) {
           for (const std::string& text : addresses) {
             RequestAddress address{};
             if (!ParseItemInstance(text, address))
               throw CLI::ValidationError("--silent-on",
                                          text + " is not ITEM.INSTANCE");
             faults.silentOn.push_back(address);
           }
         },
         "never answer get or set requests of this item instance")
      ->type_name("ITEM.INSTANCE");
  // The range starts at 1: the line can be cut after the first frame at the earliest, and 0 cannot
  // be given.
  app.add_option("--hangup-after", faults.hangupAfter,
                 "cut the line after answering N frames")
      ->check(CLI::Range(1u, 1000000u))
      ->type_name("N");
}

CLI::Option* DefineScreenOptions(CLI::App& app, SimOptions& options) {
  ScreenOptions& screen = options.screen;
  // expected(0, 1) lets --screen come alone, leaving file empty for the built-in pattern. Whether
  // it appeared at all is known only from the option's count, which ParseSimOptions reads.
  CLI::Option* on =
      app.add_option("--screen", screen.file,
                     "send a picture of the screen (at 57600 baud) instead "
                     "of serving the protocol: the built-in test pattern, "
                     "or a 320 x 240 one-bit bitmap as the terminal saves")
          ->expected(0, 1)
          ->type_name("[FILE.bmp]");
  // needs(on) makes --every, like --screen-out below, an error unless --screen is given too.
  app.add_option("--every", screen.everySeconds,
                 "seconds between pictures (default 1)")
      ->check(CLI::Range(0.01, 3600.0))
      ->needs(on)
      ->type_name("S");
  app.add_option("--screen-out", screen.outFile,
                 "save the picture sent as a bitmap file at the start")
      ->needs(on)
      ->type_name("FILE.bmp");
  return on;
}

void DefineSinkOptions(CLI::App& app, SimOptions& options,
                       CLI::Option* screen) {
  SinkOptions& sink = options.sink;
  // excludes(screen) makes giving both modes a parse error; each sink option below needs
  // --download-sink.
  CLI::Option* on =
      app.add_option("--download-sink", sink.file,
                     "take software downloads into FILE instead of serving "
                     "the protocol, pacing the sender with XON/XOFF")
          ->excludes(screen)
          ->type_name("FILE");
  // IsMember accepts only the four listed rates; 38400, for one, is refused.
  app.add_option("--sink-baud", sink.baud,
                 "the rate the download is taken at (default 57600)")
      ->check(CLI::IsMember({9600, 19200, 28800, 57600}))
      ->needs(on)
      ->type_name("RATE");
  app.add_option("--sink-rate", sink.bytesPerSecond,
                 "bytes per second the flash takes (default 8192)")
      ->check(CLI::Range(1u, 10000000u))
      ->needs(on)
      ->type_name("BYTES_PER_S");
  app.add_option("--sink-buffer", sink.bufferBytes,
                 "bytes the receive buffer holds (default 4096); XOFF at "
                 "three quarters, XON at one quarter")
      ->check(CLI::Range(size_t{16}, size_t{1} << 20))
      ->needs(on)
      ->type_name("BYTES");
  app.add_option("--sink-quiet", sink.quietMs,
                 "milliseconds of quiet that end a download (default 1000)")
      ->check(CLI::Range(1u, 600000u))
      ->needs(on)
      ->type_name("MS");
}

}  // namespace

// options keeps its defaults for every option not given, since each option writes into it only
// when it appears.
std::optional<int> ParseSimOptions(int argc, char** argv, SimOptions& options) {
  CLI::App app(
      "A simulated tester on a pseudo-terminal; it serves the KRP "
      "protocol (or sends pictures of its screen with --screen, or takes "
      "downloads with --download-sink) until SIGINT or SIGTERM.",
      "tester-sim");
  DefineTesterOptions(app, options);
  DefineItemOptions(app, options);
  DefineLineOptions(app, options);
  DefineFaultOptions(app, options);
  CLI::Option* screen = DefineScreenOptions(app, options);
  DefineSinkOptions(app, options, screen);
  try {
    app.parse(argc, argv);
    options.screen.on = screen->count() > 0;
  } catch (const CLI::ParseError& error) {
    // CLI11's exit prints the help text or the error message and returns 0 for a help request, so
    // help ends with 0 and every other parse error with 2.
    return app.exit(error) == 0 ? 0 : 2;
  }
  // Nothing returned means the options are complete and the simulator should run.
  return std::nullopt;
}

}  // namespace sim
