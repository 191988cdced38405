// Table-driven CRC-16 of the tester's frames (the variant known as
// CRC-16/CCITT-FALSE: check value 0x29B1 over "123456789").
#pragma once

#include <cstddef>
#include <cstdint>

namespace krp {

constexpr uint16_t kCrcStart = 0xFFFF;

// High and low bytes of the table entries. The low-byte table is also the
// key stream of the session password scramble.
extern const uint8_t kCrcTableHigh[256];
extern const uint8_t kCrcTableLow[256];

// Runs count bytes through the register that starts at crc; count 0 returns
// crc unchanged, so a frame can be checked in several runs.
uint16_t Crc16Update(const uint8_t* bytes, size_t count, uint16_t crc);

}  // namespace krp
