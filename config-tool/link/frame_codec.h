// The pure side of the KRP frame format: hexadecimal text, the request and
// response layouts, and whole-frame encoders and decoders. The link sends
// requests piece by piece and reads responses from the port itself; the
// simulated tester and the tests use the whole-frame forms below. All of
// them share this one definition of the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace krp {

constexpr char kFrameTerminator = '\r';
constexpr size_t kMaxRequestData = 0x7FFF;  // 32767 data bytes
constexpr size_t kRequestHeaderBytes = 6;   // seq, cmd, item, inst, len x2
constexpr size_t kResponseHeaderBytes = 4;  // seq, code, len x2
constexpr size_t kPieceFrameBytes = 128;    // 256 characters a write

enum ResponseCode : uint8_t {
  kNak = 0,
  kFinalAck = 1,
  kInterimAck = 2,
};

// Writes 2 x count upper-case hexadecimal characters; returns the position
// behind the last one. No terminating NUL is written.
char* EncodeHex(char* out, const uint8_t* bytes, size_t count);

// Value of an upper-case hexadecimal digit, or -1 (lower case included).
int HexDigitValue(uint8_t character);

struct RequestFrame {
  uint8_t sequence = 0;
  uint8_t command = 0;
  uint8_t item = 0;
  uint8_t instance = 0;
  std::vector<uint8_t> data;
};

struct ResponseFrame {
  uint8_t sequence = 0;
  uint8_t code = 0;
  std::vector<uint8_t> data;
};

// The characters of a whole frame, terminator included.
std::string EncodeRequestFrame(const RequestFrame& frame);
std::string EncodeResponseFrame(const ResponseFrame& frame);

// Decodes the hexadecimal text of one frame (without its terminator).
// Returns 0, 11 for a character that is not an upper-case hexadecimal digit
// or an odd count, 24 when the length field disagrees with the text, 23 for
// a CRC that does not come to 0.
uint32_t DecodeRequestFrame(const std::string& text, RequestFrame& frame);
uint32_t DecodeResponseFrame(const std::string& text, ResponseFrame& frame);

}  // namespace krp
