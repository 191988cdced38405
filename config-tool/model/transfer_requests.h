// The requests of the transfers, as one table of values: the session rate,
// the response capacities, the fixed request names and the names made from
// a catalogue row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace model {

struct CatalogueEntry;

// Every transfer runs its session at baud index 2, 28800 baud.
constexpr int kTransferBaudIndex = 2;

constexpr size_t kReadCapacity = 250;  // a value is at most 250 bytes
constexpr size_t kWriteCapacity = 32;  // writes, store and clock
constexpr uint8_t kDateTimeInstance = 0;

constexpr const char* kStoreRequestName = "save system configuration";
constexpr const char* kClockRequestName = "set date and time";

// "get %s (instance %u.%u)" and "set %s (instance %u.%u)" with the row's
// short name, its item identifier and the instance.
std::string ReadRequestName(const CatalogueEntry& row, uint8_t instance);
std::string WriteRequestName(const CatalogueEntry& row, uint8_t instance);

}  // namespace model
