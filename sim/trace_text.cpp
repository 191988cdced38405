/*
 * Turns KRP request and response frames into one-line trace text. Each line has a fixed head of
 * sequence, command or response code, item fields and data length, then the data in hexadecimal
 * and, when it reads as text, the text itself. A NAK with exactly one reason byte gets its reason
 * explained instead of its data.
 */
#include "sim/trace_text.h"

#include <cstdio>

#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"

namespace sim {
namespace {

// Any code not listed prints as unknown; the caller shows the raw number beside the name.
const char* CommandName(uint8_t command) {
  switch (command) {
    case krp::kSessionStart:
      return "session start";
    case krp::kSessionTermination:
      return "session termination";
    case krp::kSessionConfirm:
      return "session confirm";
    case krp::kGetText:
      return "get text";
    case krp::kSetText:
      return "set text";
    case krp::kGetInteger:
      return "get integer";
    case krp::kSetInteger:
      return "set integer";
    case krp::kGetStruct:
      return "get block";
    case krp::kSetStruct:
      return "set block";
    case krp::kSaveConfiguration:
      return "save configuration";
    default:
      return "unknown command";
  }
}

// The data in hexadecimal, and its text when it reads as one (printable
// characters up to the NUL that pads a text field).
std::string DataText(const std::vector<uint8_t>& data) {
  // Empty data adds nothing, not even the data= label.
  if (data.empty()) return "";
  std::string hex(2 * data.size(), '0');
  krp::EncodeHex(hex.data(), data.data(), data.size());
  std::string text;
  bool printable = true;
  // Text stops at the first NUL, and later bytes appear only in the hex. For example, 4A 20 00 41
  // shows "J ".
  for (uint8_t byte : data) {
    if (byte == 0) break;
    printable = printable && byte >= 0x20 && byte < 0x7F;
    text.push_back(static_cast<char>(byte));
  }
  std::string shown = " data=" + hex;
  // Data that starts with a NUL gives empty text, so only the hex is shown.
  if (printable && !text.empty()) shown += " \"" + text + "\"";
  return shown;
}

}  // namespace

std::string DescribeRequest(const krp::RequestFrame& request) {
  // snprintf truncates a head longer than the buffer instead of overrunning it.
  char head[96];
  std::snprintf(head, sizeof head,
                "seq=%02X cmd=0x%02X %s item=%u inst=%u len=%zu",
                request.sequence, request.command, CommandName(request.command),
                request.item, request.instance, request.data.size());
  return head + DataText(request.data);
}

std::string DescribeResponse(const krp::ResponseFrame& response) {
  char head[64];
  // Read up front so that an empty NAK still formats; the reason is shown only when exactly one
  // byte is present.
  const uint8_t reason = response.data.empty() ? 0 : response.data[0];
  std::snprintf(head, sizeof head, "seq=%02X %s len=%zu", response.sequence,
                response.code == krp::kNak
                    ? "NAK"
                    : krp::ResponseText(response.code, 0, 0).c_str(),
                response.data.size());
  // A NAK of any other length falls through and shows its data as hex.
  if (response.code == krp::kNak && response.data.size() == 1)
    return std::string(head) + " reason " + std::to_string(reason) + ": " +
           krp::ResponseText(response.code, reason, 1);
  return head + DataText(response.data);
}

}  // namespace sim
