// Texts of the tester's answers other than a Final ACK.
#pragma once

#include <cstdint>
#include <string>

namespace krp {

// NAK reasons the tester sends, 1 to 13.
enum NakReason : uint8_t {
  kNakSessionNotStarted = 1,
  kNakPasswordIncorrect = 2,
  kNakUnknownCommand = 3,
  kNakUnknownItem = 4,
  kNakNoSuchInstance = 5,
  kNakWrongCommandForItem = 6,
  kNakBadDataSize = 7,
  kNakValueOutOfRange = 8,
  kNakReadOnly = 9,
  kNakNotImplemented = 10,
  kNakOutOfSequence = 11,
  kNakNoSpace = 12,
  kNakEepromFailed = 13,
};

// The table's text for a NAK reason, or nullptr when it has none.
const char* NakReasonText(uint8_t reason);

// The text for a response: "Final ACK", "Interim ACK", an unknown code, a
// NAK's reason, or a NAK of the wrong size.
std::string ResponseText(uint8_t code, uint8_t reason, uint32_t length);

}  // namespace krp
