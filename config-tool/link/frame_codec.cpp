/*
 * Builds and parses whole KRP frames as hexadecimal text. The encoders lay out the header bytes
 * and the data, append a big-endian CRC-16, then hex-encode everything and add the terminator. The
 * decoders reverse this through DecodeChecked, which validates the hex digits, the length field
 * and the CRC before any header field is unpacked. EncodeHex and HexDigitValue are also used by
 * the link, which builds requests piece by piece.
 */
#include "config-tool/link/frame_codec.h"

#include "config-tool/link/crc16.h"
#include "platform/serial_port.h"

namespace krp {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendCrc(std::vector<uint8_t>& bytes) {
  // The CRC goes in high byte first. With the CRC appended big-endian, running the register over
  // the whole frame comes to 0, which is the test DecodeChecked makes.
  const uint16_t crc = Crc16Update(bytes.data(), bytes.size(), kCrcStart);
  bytes.push_back(static_cast<uint8_t>(crc >> 8));
  bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
}

std::string ToFrameText(const std::vector<uint8_t>& bytes) {
  // The string is sized to exactly two characters per byte, because EncodeHex writes no NUL.
  std::string text(bytes.size() * 2, '\0');
  EncodeHex(text.data(), bytes.data(), bytes.size());
  text.push_back(kFrameTerminator);
  return text;
}

// Turns frame text into bytes and checks its CRC; headerBytes is where the
// 16-bit length field ends.
uint32_t DecodeChecked(const std::string& text, size_t headerBytes,
                       std::vector<uint8_t>& bytes) {
  if (text.size() % 2 != 0) return platform::kErrorBadFormat;
  bytes.resize(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigitValue(static_cast<uint8_t>(text[2 * i]));
    const int low = HexDigitValue(static_cast<uint8_t>(text[2 * i + 1]));
    if (high < 0 || low < 0) return platform::kErrorBadFormat;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  // A frame needs its header and two CRC bytes at least. For a response that is 6 bytes, or 12
  // characters.
  if (bytes.size() < headerBytes + 2) return platform::kErrorBadLength;
  // The length field is the last two header bytes, big-endian: bytes[2] and bytes[3] for a
  // response, bytes[4] and bytes[5] for a request.
  const size_t length =
      static_cast<size_t>(bytes[headerBytes - 2]) << 8 | bytes[headerBytes - 1];
  // For example, a response with 3 data bytes must decode to 4 + 3 + 2 = 9 bytes, which is 18
  // characters.
  if (bytes.size() != headerBytes + length + 2)
    return platform::kErrorBadLength;
  // The CRC is checked only after the length check, so a frame is rejected for a bad length before
  // its CRC is tried.
  if (Crc16Update(bytes.data(), bytes.size(), kCrcStart) != 0)
    return platform::kErrorCrc;
  return platform::kOk;
}

}  // namespace

char* EncodeHex(char* out, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    *out++ = kHexDigits[bytes[i] >> 4];
    *out++ = kHexDigits[bytes[i] & 0x0F];
  }
  return out;
}

int HexDigitValue(uint8_t character) {
  // Lower-case letters fall through to -1, so "0a" is rejected as bad format.
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

std::string EncodeRequestFrame(const RequestFrame& frame) {
  const size_t length = frame.data.size();
  std::vector<uint8_t> bytes = {frame.sequence,
                                frame.command,
                                frame.item,
                                frame.instance,
                                static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(length & 0xFF)};
  bytes.insert(bytes.end(), frame.data.begin(), frame.data.end());
  AppendCrc(bytes);
  return ToFrameText(bytes);
}

std::string EncodeResponseFrame(const ResponseFrame& frame) {
  const size_t length = frame.data.size();
  std::vector<uint8_t> bytes = {frame.sequence, frame.code,
                                static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(length & 0xFF)};
  bytes.insert(bytes.end(), frame.data.begin(), frame.data.end());
  AppendCrc(bytes);
  return ToFrameText(bytes);
}

uint32_t DecodeRequestFrame(const std::string& text, RequestFrame& frame) {
  std::vector<uint8_t> bytes;
  const uint32_t result = DecodeChecked(text, kRequestHeaderBytes, bytes);
  // On any failure the frame is left untouched, because its fields are written only after every
  // check has passed.
  if (result != platform::kOk) return result;
  frame.sequence = bytes[0];
  frame.command = bytes[1];
  frame.item = bytes[2];
  frame.instance = bytes[3];
  // The data is everything between the header and the two CRC bytes, which DecodeChecked has
  // already shown to be exactly the length field's count.
  frame.data.assign(bytes.begin() + kRequestHeaderBytes, bytes.end() - 2);
  return platform::kOk;
}

uint32_t DecodeResponseFrame(const std::string& text, ResponseFrame& frame) {
  std::vector<uint8_t> bytes;
  const uint32_t result = DecodeChecked(text, kResponseHeaderBytes, bytes);
  if (result != platform::kOk) return result;
  frame.sequence = bytes[0];
  frame.code = bytes[1];
  frame.data.assign(bytes.begin() + kResponseHeaderBytes, bytes.end() - 2);
  return platform::kOk;
}

}  // namespace krp
