// The command-line support both tools share: what the progress line and a
// failure write on stderr, byte for byte, and how a command table runs.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/cli/command_table.h"
#include "common/cli/print_failure.h"
#include "common/cli/progress_display.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Each Show starts with \r and pads with spaces to the previous line's length, so "sent 9" gets 7
// spaces to cover the 13 characters of "sent 10 bytes". Clear blanks the shown line and returns
// the cursor, and a second Clear adds nothing. End writes one newline, and only if a line is
// shown.
TEST(ProgressDisplay, RedrawsInPlaceAndBlanksWhatALongerLineLeft) {
  CaptureStderr();
  clisupport::ProgressDisplay display(true);
  display.End();  // nothing shown yet: no line end either
  display.Show("sent 10 bytes");
  display.Show("sent 9");
  display.Clear();
  display.Clear();
  display.Show("ab");
  display.End();
  display.End();
  EXPECT_EQ(GetCapturedStderr(),
            "\rsent 10 bytes"
            "\rsent 9       "
            "\r      \r"
            "\rab\n");
}

// When disabled, no call writes anything at all.
TEST(ProgressDisplay, SilentWhenNotEnabled) {
  CaptureStderr();
  clisupport::ProgressDisplay display(false);
  display.Show("sent 10 bytes");
  display.Clear();
  display.End();
  EXPECT_EQ(GetCapturedStderr(), "");
}

// Each CR LF pair becomes LF, while a lone CR, even a final one, is kept. The prefix comes first
// and exactly one newline is added, even to empty text.
TEST(PrintFailure, OneLineWithWindowsLineEndsMadePlain) {
  const struct {
    const char* text;
    const char* prefix;
    const char* printed;
  } cases[] = {
      {"Cannot open COM7\r\n\r\nAccess is denied.", "",
       "Cannot open COM7\n\nAccess is denied.\n"},
      {"a lone \r stays", "", "a lone \r stays\n"},
      {"ends in \r", "", "ends in \r\n"},
      {"no tester", "mirandex-cli: ", "mirandex-cli: no tester\n"},
      {"", "", "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CaptureStderr();
    clisupport::PrintFailure(c.text, c.prefix);
    EXPECT_EQ(GetCapturedStderr(), c.printed);
  }
}

// One command, "add", whose work is the sum of --a and --b.
struct Sum {
  int a = 0;
  int b = 0;
};
int Add(const Sum& sum) { return sum.a + sum.b; }
// The option values are written into a Sum held by a shared pointer, which is handed to
// RunWhenChosen together with Add, instead of living in a local of DefineAdd.
void DefineAdd(CLI::App& command, clisupport::Run& run) {
  auto sum = std::make_shared<Sum>();
  command.add_option("--a", sum->a)->required();
  command.add_option("--b", sum->b);
  clisupport::RunWhenChosen(command, run, sum, Add);
}

struct Outcome {
  int exit;
  std::string err;
};
// Both streams are captured. stdout, where help text goes, is thrown away, and the exit code is
// returned with stderr.
Outcome RunTool(std::vector<std::string> words,
                clisupport::UsageReport report) {
  words.insert(words.begin(), "tool");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  CLI::App app("A tool.", "tool");
  CaptureStderr();
  testing::internal::CaptureStdout();
  const int exit = clisupport::RunCommandLine(
      app, {{"add", "Add two numbers", DefineAdd}},
      static_cast<int>(argv.size()), argv.data(), report);
  testing::internal::GetCapturedStdout();
  return {exit, GetCapturedStderr()};
}

// A chosen command's result becomes the exit code (3 + 4 = 7). A parse failure gives kExitUsage:
// kParserText starts with the parser's message plus a --help hint, while kToolNameAndHelp starts
// with the tool's name and follows with its description and command list.
TEST(CommandTable, RunsTheChosenWorkAfterParsingAndReportsBadLines) {
  using clisupport::UsageReport;
  EXPECT_EQ(
      RunTool({"add", "--a", "3", "--b", "4"}, UsageReport::kParserText).exit,
      7);
  EXPECT_EQ(RunTool({"--help"}, UsageReport::kToolNameAndHelp).exit, 0);
  EXPECT_EQ(RunTool({"add", "--help"}, UsageReport::kParserText).exit, 0);

  const Outcome plain = RunTool({"add"}, UsageReport::kParserText);
  EXPECT_EQ(plain.exit, clisupport::kExitUsage);
  EXPECT_EQ(plain.err.rfind("--a is required", 0), 0u) << plain.err;
  EXPECT_NE(plain.err.find("Run with --help"), std::string::npos);

  const Outcome named = RunTool({}, UsageReport::kToolNameAndHelp);
  EXPECT_EQ(named.exit, clisupport::kExitUsage);
  EXPECT_EQ(named.err.rfind("tool: A subcommand is required\n\nA tool.", 0), 0u)
      << named.err;
  EXPECT_NE(named.err.find("Add two numbers"), std::string::npos);
}

}  // namespace
