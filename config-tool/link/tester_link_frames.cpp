// Request frames out in pieces of at most 256 characters, response frames
// in from the port's character stream.
#include <algorithm>
#include <string>

#include "config-tool/link/crc16.h"
#include "config-tool/link/frame_codec.h"
#include "config-tool/link/tester_link.h"

namespace krp {
namespace {

// One piece of 128 frame bytes, then the CRC and the terminator.
constexpr size_t kPieceChars = 2 * kPieceFrameBytes;
// A piece is written as soon as it holds 128 frame bytes. The last write therefore holds at most
// 127 bytes of hex plus 4 CRC characters and the terminator, which fits this size with a spare
// byte.
constexpr size_t kPieceBufferSize = kPieceChars + 4 + 1;

}  // namespace

uint32_t TesterLink::SendRequestFrame(uint8_t sequence, uint8_t command,
                                      uint8_t item, uint8_t instance,
                                      const uint8_t* data, size_t length) {
  // The size is checked before anything is written, so an oversized request puts nothing on the
  // line.
  if (length > kMaxRequestData) {
    SetDetail("Internal error - attempt to send excessive command data");
    return platform::kErrorBadLength;
  }
  std::string traced;
  // Every write passes through here, so the trace collects exactly the characters handed to
  // WritePort, and only when a trace is set.
  auto write = [&](const char* piece, size_t count) {
    if (trace_ != nullptr) traced.append(piece, count);
    return WritePort(reinterpret_cast<const uint8_t*>(piece), count);
  };
  const uint8_t header[kRequestHeaderBytes] = {
      sequence,
      command,
      item,
      instance,
      static_cast<uint8_t>(length >> 8),
      static_cast<uint8_t>(length & 0xFF)};
  // The CRC covers the header and then all the data up front, because the pieces are encoded later
  // and the CRC must come last.
  uint16_t crc = Crc16Update(header, sizeof header, kCrcStart);
  char piece[kPieceBufferSize];
  char* end = EncodeHex(piece, header, sizeof header);
  // pieceBytes counts the frame bytes in the current piece. The 6 header bytes take the start of
  // the first piece.
  size_t pieceBytes = sizeof header;
  uint32_t result = platform::kOk;
  if (length > 0) {
    crc = Crc16Update(data, length, crc);
    while (length > 0 && result == platform::kOk) {
      // Example: 300 data bytes. 122 fill the first piece to 128 and it is written as 256
      // characters. The next 128 make a second write. The last 50 stay, and the CRC and terminator
      // follow them in a final write of 105 characters.
      const size_t take = std::min(kPieceFrameBytes - pieceBytes, length);
      end = EncodeHex(end, data, take);
      data += take;
      length -= take;
      pieceBytes += take;
      if (pieceBytes == kPieceFrameBytes) {
        result = write(piece, kPieceChars);
        end = piece;
        pieceBytes = 0;
      }
    }
  }
  // After a failed write the CRC and terminator are not sent, and that write's result is returned.
  if (result == platform::kOk) {
    const uint8_t crcBytes[2] = {static_cast<uint8_t>(crc >> 8),
                                 static_cast<uint8_t>(crc & 0xFF)};
    end = EncodeHex(end, crcBytes, 2);
    *end++ = kFrameTerminator;
    result = write(piece, static_cast<size_t>(end - piece));
  }
  // The trace receives whatever was written, even when a write failed partway through.
  if (trace_ != nullptr)
    trace_->Sent(reinterpret_cast<const uint8_t*>(traced.data()),
                 traced.size());
  return result;
}

// Only the first digit may wait firstWait; the second must follow at once. A character that is not
// an upper-case hex digit gives kErrorBadFormat and leaves value unchanged.
uint32_t TesterLink::ReadHexByte(uint8_t& value, uint32_t firstWait) {
  uint8_t character = 0;
  uint32_t result = ReadPortByte(character, firstWait);
  if (result != platform::kOk) return result;
  const int high = HexDigitValue(character);
  if (high < 0) return platform::kErrorBadFormat;
  result = ReadPortByte(character, 0);
  if (result != platform::kOk) return result;
  const int low = HexDigitValue(character);
  if (low < 0) return platform::kErrorBadFormat;
  value = static_cast<uint8_t>(high << 4 | low);
  return platform::kOk;
}

uint32_t TesterLink::ReceiveResponseFrame(uint8_t& sequence, uint8_t& code,
                                          uint32_t& length, uint8_t* data,
                                          size_t capacity, uint32_t firstWait) {
  // Cleared at the start of each attempt, so the trace reports only this attempt's characters.
  traceReceived_.clear();
  const uint32_t result =
      ReceiveFrameBody(sequence, code, length, data, capacity, firstWait);
  if (trace_ != nullptr)
    trace_->Received(reinterpret_cast<const uint8_t*>(traceReceived_.data()),
                     traceReceived_.size(), result);
  return result;
}

// Only the first character may wait firstWait; every later one must come
// within one read step.
uint32_t TesterLink::ReceiveFrameBody(uint8_t& sequence, uint8_t& code,
                                      uint32_t& length, uint8_t* data,
                                      size_t capacity, uint32_t firstWait) {
  uint8_t byte = 0;
  uint32_t result = ReadHexByte(byte, firstWait);
  if (result != platform::kOk) return result;
  sequence = byte;
  // The CRC is updated field by field as bytes arrive, so no whole-frame buffer is needed.
  uint16_t crc = Crc16Update(&byte, 1, kCrcStart);
  if ((result = ReadHexByte(byte, 0)) != platform::kOk) return result;
  code = byte;
  crc = Crc16Update(&byte, 1, crc);
  uint8_t lengthBytes[2] = {};
  for (uint8_t& lengthByte : lengthBytes)
    if ((result = ReadHexByte(lengthByte, 0)) != platform::kOk) return result;
  crc = Crc16Update(lengthBytes, 2, crc);
  length = static_cast<uint32_t>(lengthBytes[0]) << 8 | lengthBytes[1];
  // Checked before any data is read, so nothing is written past the
  // caller's buffer.
  if (length > capacity) return platform::kErrorBadLength;
  // Each data byte goes straight into the caller's buffer, so on a failure partway the buffer
  // holds a partial frame.
  for (uint32_t i = 0; i < length; ++i)
    if ((result = ReadHexByte(data[i], 0)) != platform::kOk) return result;
  crc = Crc16Update(data, length, crc);
  uint8_t received[2] = {};
  for (uint8_t& crcByte : received)
    if ((result = ReadHexByte(crcByte, 0)) != platform::kOk) return result;
  // The received CRC bytes, run through the register after everything else, must bring it to 0.
  if (Crc16Update(received, 2, crc) != 0) return platform::kErrorCrc;
  // The terminator: its value is not examined, only that it came in time.
  uint8_t terminator = 0;
  // A time-out on the terminator fails the frame, even after its CRC has passed.
  return ReadPortByte(terminator, 0);
}

}  // namespace krp
