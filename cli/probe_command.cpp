// probe: starts a session at 28800 baud (with the built-in password, then
// --password or what the user types), reads the tester's identity items
// and prints them as the main window's summary shows them.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>

#include "cli/cli_command.h"
#include "cli/cli_password_prompt.h"
#include "cli/identity_summary.h"
#include "cli/stderr_frame_trace.h"
#include "config-tool/link/frame_codec.h"
#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"

namespace cli {
namespace {

constexpr int kWorkingBaudIndex = 2;  // 28800 baud
constexpr size_t kValueCapacity = 250;

// The identity rows of the item catalogue.
struct IdentityRow {
  uint8_t getCommand;
  uint8_t item;
  uint8_t highestInstance;
  const char* shortName;
};
constexpr IdentityRow kIdentityRows[] = {
    {krp::kGetText, 0, 0, "software version"},
    {krp::kGetText, 1, 0, "hardware version"},
    {krp::kGetText, 2, 0, "serial number"},
    {krp::kGetInteger, 12, 255, "OEM code"},
};

struct ProbeOptions {
  std::string port;
  std::optional<std::string> password;
  bool trace = false;
};

enum class ReadOutcome { kValue, kAbsent, kFailed };

// One get request. A NAK of reason 4 or 5 says the item or instance does
// not exist; anything else but a value is a failure.
ReadOutcome ReadValue(krp::TesterLink& link, const IdentityRow& row,
                      uint8_t instance, std::vector<uint8_t>& value) {
  char name[96];
  std::snprintf(name, sizeof name, "get %s (instance %u.%u)", row.shortName,
                row.item, instance);
  uint8_t code = 0;
  uint8_t response[kValueCapacity];
  uint32_t length = 0;
  const uint32_t result = link.Transact(
      row.getCommand, row.item, instance, krp::TesterLink::kEmptyData, 0, code,
      response, sizeof response, length, name, false);
  if (result != 0) return ReadOutcome::kFailed;
  if (code == krp::kFinalAck) {
    value.assign(response, response + length);
    return ReadOutcome::kValue;
  }
  const bool absent = code == krp::kNak && length == 1 &&
                      (response[0] == krp::kNakUnknownItem ||
                       response[0] == krp::kNakNoSuchInstance);
  return absent ? ReadOutcome::kAbsent : ReadOutcome::kFailed;
}

// Reads each row's instances until the row's last or the first that the
// tester does not have. false on a failure (messageText says why).
bool ReadIdentity(krp::TesterLink& link, std::vector<ItemValue>& values) {
  for (const IdentityRow& row : kIdentityRows) {
    for (unsigned instance = 0; instance <= row.highestInstance; ++instance) {
      ItemValue value{row.item, static_cast<uint8_t>(instance), {}};
      const ReadOutcome outcome =
          ReadValue(link, row, value.instance, value.data);
      if (outcome == ReadOutcome::kFailed) return false;
      if (outcome == ReadOutcome::kAbsent) break;
      values.push_back(std::move(value));
    }
  }
  return true;
}

int Probe(const ProbeOptions& options) {
  CliPasswordPrompt prompt(options.password);
  StderrFrameTrace trace;
  krp::TesterLink link;
  link.SetPasswordPrompt(&prompt);
  if (options.trace) link.SetTrace(&trace);

  if (link.OpenSession(options.port.c_str(), kWorkingBaudIndex, true) != 0) {
    PrintFailure(link.messageText());
    return kExitFailure;
  }
  std::vector<ItemValue> values;
  if (!ReadIdentity(link, values)) {
    PrintFailure(link.messageText());
    link.CloseSession();
    return kExitFailure;
  }
  if (link.CloseSession() != 0) {
    PrintFailure(link.messageText());
    return kExitFailure;
  }
  std::fputs(FormatIdentitySummary(values, "\n").c_str(), stdout);
  return kExitSuccess;
}

}  // namespace

void DefineProbe(CLI::App& subcommand, int& exitCode) {
  auto options = std::make_shared<ProbeOptions>();
  subcommand.add_option("--port", options->port, "the tester's serial port")
      ->required()
      ->type_name("PORT");
  subcommand
      .add_option_function<std::string>(
          "--password",
          [options](const std::string& pw) { options->password = pw; },
          "the tester's password, if the built-in one is refused (else "
          "asked for at the terminal)")
      ->check(CLI::Validator(
          [](const std::string& pw) {
            return pw.size() <= krp::TesterLink::kMaxPassword
                       ? std::string()
                       : std::string("at most 10 characters");
          },
          ""))
      ->type_name("PW");
  subcommand.add_flag("--trace", options->trace,
                      "show every frame sent and received on stderr");
  subcommand.callback([options, &exitCode] { exitCode = Probe(*options); });
}

}  // namespace cli
