// What the tester accepts as a new value for an instance it holds. Its
// fields have fixed sizes: an integer or a block must come with exactly
// the bytes of the value it replaces, a text must fit the field (the value
// it replaces is the whole NUL-padded field) and is padded to it again. The
// clock takes only a real date and time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/item_store.h"

namespace sim {

// 0 when the value may replace current, else the NAK reason: 7 for a
// wrong size, 8 for a date or time out of range. kind is the kind of the
// set command (for an item of kind kAny the command decides).
uint8_t CheckSetValue(uint8_t item, ItemKind kind,
                      const std::vector<uint8_t>& current,
                      const std::vector<uint8_t>& value);

// The value as the tester keeps it: a text NUL-padded to the field.
std::vector<uint8_t> StoredValue(ItemKind kind,
                                 const std::vector<uint8_t>& current,
                                 std::vector<uint8_t> value);

// "2025-03-07 14:05:09" for a 7-byte date-and-time block.
std::string DateTimeText(const std::vector<uint8_t>& block);

}  // namespace sim
