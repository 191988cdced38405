// The CRC and the whole-frame codec against the tester's own examples.
#include <gtest/gtest.h>

#include <cstring>

#include "config-tool/link/crc16.h"
#include "config-tool/link/frame_codec.h"

namespace {

using krp::RequestFrame;
using krp::ResponseFrame;

// 0x29B1 is the well-known check value for "123456789" with polynomial 0x1021 and a start of
// 0xFFFF.
TEST(Crc16, CheckValueAndContinuation) {
  const char* digits = "123456789";
  const auto* bytes = reinterpret_cast<const uint8_t*>(digits);
  EXPECT_EQ(krp::Crc16Update(bytes, 9, krp::kCrcStart), 0x29B1);
  // Run in two parts, as the sender does for header and data.
  EXPECT_EQ(krp::Crc16Update(bytes + 4, 5, krp::Crc16Update(bytes, 4, 0xFFFF)),
            0x29B1);
  // A zero-length run returns the start value unchanged.
  EXPECT_EQ(krp::Crc16Update(bytes, 0, 0x1234), 0x1234);
}

TEST(Crc16, TablesMatchTheBitwisePolynomial) {
  for (unsigned k = 0; k < 256; ++k) {
    // Reference value for table entry k: byte k shifted through eight steps of polynomial 0x1021,
    // most significant bit first. The two tables hold its high and low bytes.
    uint16_t crc = static_cast<uint16_t>(k << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc =
          static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    EXPECT_EQ(krp::kCrcTableHigh[k], crc >> 8) << k;
    EXPECT_EQ(krp::kCrcTableLow[k], crc & 0xFF) << k;
  }
}

TEST(FrameCodec, TheTestersExampleFrames) {
  // Each frame is upper-case hex of header, data and CRC, ended by a carriage return.
  EXPECT_EQ(krp::EncodeRequestFrame({5, 17, 0, 0, {}}), "051100000000E31A\r");
  EXPECT_EQ(krp::EncodeRequestFrame({7, 34, 20, 0, {}}), "0722140000005B30\r");
  EXPECT_EQ(krp::EncodeResponseFrame({5, 1, {}}), "050100000FB5\r");
  EXPECT_EQ(krp::EncodeResponseFrame({6, 0, {4}}), "0600000104AF3C\r");

  ResponseFrame nak;
  ASSERT_EQ(krp::DecodeResponseFrame("0600000104AF3C", nak), 0u);
  EXPECT_EQ(nak.sequence, 6);
  EXPECT_EQ(nak.code, 0);
  EXPECT_EQ(nak.data, std::vector<uint8_t>{4});
  RequestFrame request;
  ASSERT_EQ(krp::DecodeRequestFrame("0722140000005B30", request), 0u);
  EXPECT_EQ(request.command, 34);
  EXPECT_EQ(request.item, 20);
}

TEST(FrameCodec, RoundTripWithDataAndUpperCaseOnly) {
  RequestFrame frame{200, 0x21, 3, 4, {}};
  for (int i = 0; i < 300; ++i)
    frame.data.push_back(static_cast<uint8_t>(i * 7));
  const std::string text = krp::EncodeRequestFrame(frame);
  // The 8 bytes are the header and CRC, at two digits per byte plus the terminator. With 300 data
  // bytes: 2 × 308 + 1 = 617 characters.
  EXPECT_EQ(text.size(), 2 * (8 + frame.data.size()) + 1);
  EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
  RequestFrame back;
  // Decoding takes the text without its terminator.
  ASSERT_EQ(krp::DecodeRequestFrame(text.substr(0, text.size() - 1), back), 0u);
  EXPECT_EQ(back.data, frame.data);
  EXPECT_EQ(back.sequence, 200);
}

// Malformed text gives 11, a CRC mismatch gives 23, and a length that disagrees with the text, or
// a frame shorter than a header, gives 24.
TEST(FrameCodec, DamagedTextIsRefused) {
  const struct {
    const char* text;
    uint32_t result;
  } cases[] = {
      {"0600000104af3c", 11},  // lower case
      {"0600000104AF3", 11},   // odd count
      {"06000001 4AF3C", 11},  // not a digit
      {"0600000104AF3D", 23},  // CRC digit changed
      {"0700000104AF3C", 23},  // sequence digit changed
      {"0600000204AF3C", 24},  // length disagrees with the text
      {"0600", 24},            // shorter than a header
  };
  for (const auto& c : cases) {
    ResponseFrame frame;
    EXPECT_EQ(krp::DecodeResponseFrame(c.text, frame), c.result) << c.text;
  }
}

}  // namespace
