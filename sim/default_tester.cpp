#include "sim/default_tester.h"

namespace sim {
namespace {

// Widths of the tester's fixed text fields, NUL included.
constexpr size_t kVersionWidth = 16;
constexpr size_t kSerialWidth = 12;
constexpr size_t kNameWidth = 21;

// Item identifiers, as the configuration tool's catalogue names them.
enum Item : uint8_t {
  kSoftwareVersion = 0,
  kHardwareVersion = 1,
  kSerialNumber = 2,
  kDateAndTime = 11,
  kOemCode = 12,
  kCurrentUser = 20,
  kUserName = 21,
  kUserLevel = 23,
  kCurrentSite = 30,
  kSiteName = 31,
  kDownloadSettings = 42,
  kSystemFlags = 52,
};

void LoadIdentity(ItemStore& store) {
  store.PutText(kSoftwareVersion, 0, "V4.12.03", kVersionWidth);
  store.PutText(kHardwareVersion, 0, "PCB 712-B", kVersionWidth);
  store.PutText(kSerialNumber, 0, "KT20318475", kSerialWidth);
  // OEM code, hardware OEM code, a reserved code, software OEM code.
  const uint8_t oem[] = {3, 7, 1, 12};
  for (uint8_t i = 0; i < sizeof oem; ++i)
    store.Put(kOemCode, i, ItemKind::kInteger, {oem[i]});
  // 5 November 2024, 14:32:10; the year high byte first.
  store.Put(kDateAndTime, 0, ItemKind::kStruct,
            {0x07, 0xE8, 11, 5, 14, 32, 10});
}

void LoadUsersAndSites(ItemStore& store) {
  store.Put(kCurrentUser, 0, ItemKind::kInteger, {1});
  const char* users[] = {"SUPERVISOR", "J SMITH", "TEST ENGINEER"};
  const uint8_t levels[] = {3, 1, 2};
  for (uint8_t i = 0; i < 3; ++i) {
    store.PutText(kUserName, i, users[i], kNameWidth);
    store.Put(kUserLevel, i, ItemKind::kInteger, {levels[i]});
  }
  store.Put(kCurrentSite, 0, ItemKind::kInteger, {0});
  store.PutText(kSiteName, 0, "MAIN WORKSHOP", kNameWidth);
  store.PutText(kSiteName, 1, "STORES", kNameWidth);
}

void LoadSettings(ItemStore& store) {
  // Two download channels: rate index, data bits, handshake, time-out (s).
  store.Put(kDownloadSettings, 0, ItemKind::kStruct, {2, 8, 1, 30, 0, 0});
  store.Put(kDownloadSettings, 1, ItemKind::kStruct, {0, 8, 0, 10, 0, 0});
  store.Put(kSystemFlags, 0, ItemKind::kInteger, {0x05, 0x00});
}

}  // namespace

void LoadDefaultTester(ItemStore& store) {
  LoadIdentity(store);
  LoadUsersAndSites(store);
  LoadSettings(store);
}

}  // namespace sim
