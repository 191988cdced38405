#include "sim/default_tester.h"

#include <cstdint>
#include <vector>

namespace sim {
namespace {

// Widths of the tester's fixed text fields, NUL included.
constexpr size_t kVersionWidth = 16;
constexpr size_t kSerialWidth = 12;
constexpr size_t kNameWidth = 21;

enum Item : uint8_t {
  kSoftwareVersion = 0,
  kHardwareVersion = 1,
  kSerialNumber = 2,
  kClock = 11,
  kOemCode = 12,
  kCurrentUser = 20,
  kUserName = 21,
  kUserBuzzer = 22,
  kUserLevel = 23,
  kUserStartup = 24,
  kCurrentSite = 30,
  kSiteName = 31,
  kCurrentLocation = 32,
  kLocationName = 33,
};

struct User {
  const char* name;
  uint8_t buzzer;   // bit 0 key click, bit 1 pass tone, bit 2 fail alarm
  uint8_t level;    // 1 operator, 2 engineer, 3 supervisor
  uint8_t startup;  // 0 main menu, 1 auto test, 2 manual test
};

constexpr User kUsers[] = {
    {"SUPERVISOR", 0x07, 3, 0},    {"J SMITH", 0x05, 1, 1},
    {"TEST ENGINEER", 0x07, 2, 2}, {"A PATEL", 0x04, 1, 1},
    {"M OKONKWO", 0x06, 1, 0},
};

constexpr const char* kSites[] = {"MAIN WORKSHOP", "STORES", "FIELD SERVICE"};

constexpr const char* kLocations[] = {
    "GOODS IN", "BENCH 1", "BENCH 2",   "OFFICE 1",
    "OFFICE 2", "CANTEEN", "WAREHOUSE", "QUARANTINE",
};

void PutByte(ItemStore& store, uint8_t item, uint8_t instance, uint8_t value) {
  store.Put(item, instance, std::vector<uint8_t>{value});
}

}  // namespace

void LoadDefaultIdentity(ItemStore& store) {
  // 5 November 2024, 14:32:10; the year high byte first.
  store.Put(kClock, 0, {0x07, 0xE8, 11, 5, 14, 32, 10});
  store.PutText(kSoftwareVersion, 0, "V4.12.03", kVersionWidth);
  store.PutText(kHardwareVersion, 0, "PCB 712-B", kVersionWidth);
  store.PutText(kSerialNumber, 0, "KT20318475", kSerialWidth);
  // OEM code, hardware OEM code, a reserved code, software OEM code.
  const uint8_t oem[] = {3, 7, 1, 12};
  for (uint8_t i = 0; i < sizeof oem; ++i) PutByte(store, kOemCode, i, oem[i]);
}

// Users, sites and locations. No user is selected: the tester knows item
// 20 but holds no record of it.
void LoadDefaultPeopleAndPlaces(ItemStore& store) {
  store.Declare(kCurrentUser);
  constexpr uint8_t kUserCount = sizeof kUsers / sizeof kUsers[0];
  for (uint8_t i = 0; i < kUserCount; ++i)
    store.PutText(kUserName, i, kUsers[i].name, kNameWidth);
  for (uint8_t i = 0; i < kUserCount; ++i)
    PutByte(store, kUserBuzzer, i, kUsers[i].buzzer);
  for (uint8_t i = 0; i < kUserCount; ++i)
    PutByte(store, kUserLevel, i, kUsers[i].level);
  for (uint8_t i = 0; i < kUserCount; ++i)
    PutByte(store, kUserStartup, i, kUsers[i].startup);
  PutByte(store, kCurrentSite, 0, 0);
  for (uint8_t i = 0; i < sizeof kSites / sizeof kSites[0]; ++i)
    store.PutText(kSiteName, i, kSites[i], kNameWidth);
  PutByte(store, kCurrentLocation, 0, 2);
  for (uint8_t i = 0; i < sizeof kLocations / sizeof kLocations[0]; ++i)
    store.PutText(kLocationName, i, kLocations[i], kNameWidth);
}

void LoadDefaultTester(ItemStore& store) {
  LoadDefaultIdentity(store);
  LoadDefaultPeopleAndPlaces(store);
  LoadDefaultTestSettings(store);
  LoadDefaultSystemSettings(store);
}

}  // namespace sim
