/*
 * Maps a response code, and for a NAK its one-byte reason, to the text shown to the user.
 * NakReasonText looks the reason up in a table indexed by reason number. ResponseText checks the
 * code first and consults the reason only for a NAK whose data is exactly one byte.
 */
#include "config-tool/link/response_text.h"

#include <cstdio>

#include "config-tool/link/frame_codec.h"

namespace krp {
namespace {

// Indexed by reason; reason 0 has no text.
const char* const kNakReasonTexts[] = {
    nullptr,
    "The session hasn't been started yet",
    "Cannot start session - password is incorrect",
    "Unknown KRP protocol command",
    "The item identifier is unknown",
    "The item instance doesn't exist (instance number is too large)",
    "The command/item combination is incorrect (eg attempt to set a string "
    "with an integer value)",
    "Too much string data, wrong number of strings, or incorrect number of "
    "bytes (eg float or struct)",
    "Value is outside of legal range, testcode is invalid, bad ASCII "
    "characters in string, etc",
    "Cannot set item - it is read only",
    "Incomplete tester functionality - feature not implemented yet",
    "An operation is being attempted out of sequence (eg saving a testfile "
    "before a testfile download)",
    "Can't accept testfile entry, results upload, etc because there is "
    "insufficient space remaining",
    "EEProm operation failed (eg flash erasure, programming, etc)",
};

std::string Printf(const char* format, unsigned value) {
  char text[64];
  // snprintf cuts anything longer than 63 characters and always leaves a NUL.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

const char* NakReasonText(uint8_t reason) {
  // The row count comes from the array itself. Reason 0 finds the table's nullptr, and reason 14
  // or above is out of range, so both give nullptr.
  constexpr size_t kRows = sizeof kNakReasonTexts / sizeof kNakReasonTexts[0];
  return reason < kRows ? kNakReasonTexts[reason] : nullptr;
}

std::string ResponseText(uint8_t code, uint8_t reason, uint32_t length) {
  if (code == kFinalAck) return "Final ACK";
  if (code == kInterimAck) return "Interim ACK";
  // For example, code 5 gives "Unknown response code 0x05".
  if (code != kNak) return Printf("Unknown response code 0x%02x", code);
  // The size is checked before the reason, so a two-byte NAK reports its size even when its first
  // byte is a known reason.
  if (length != 1)
    return Printf("Invalid response data size %u for received NAK", length);
  if (const char* text = NakReasonText(reason)) return text;
  return Printf("Unknown NAK reason code 0x%02x", reason);
}

}  // namespace krp
