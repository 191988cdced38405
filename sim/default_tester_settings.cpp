// The default tester's settings: test sequences and options, download,
// printer and label settings, system options, the extio signals and the
// bare-board calibration. Sequences are texts of the form
// "NAME;TEST;TEST..." in fixed 48-byte fields.
#include <cstdint>
#include <vector>

#include "sim/default_tester.h"

namespace sim {
namespace {

constexpr size_t kSequenceWidth = 48;
constexpr size_t kNameWidth = 21;
constexpr size_t kSignalWidth = 16;

enum Item : uint8_t {
  kBareBoardCalibration = 13,
  kDefaultSequence = 35,
  kTestcodesSequence = 36,
  kTestSequence = 37,
  kDownloadSettings = 42,
  kSubLeakageModifier = 44,
  kOutputPolarity = 45,
  kFailureAction = 46,
  kRollPrinterType = 47,
  kApplianceNumbering = 48,
  kCommentsCondition = 49,
  kCommentsDesignators = 50,
  kAfterTestAction = 51,
  kSystemFlags = 52,
  kPasswordProtection = 53,
  kTestTypeSelection = 54,
  kFixedTestIndex = 55,
  kPassFailLabelTitle = 56,
  kProductLabelTitle = 57,
  kRollPrinterBaud = 58,
  kLabelTitle = 62,
  kDcRampDownTime = 63,
  kTestMode = 64,
  kExtioOutputName = 65,
  kExtioInputName = 66,
  kExtioTestSettings = 67,
  kApplianceDescription = 68,
};

constexpr const char* kSequences[] = {
    "CLASS I;EB0.10;IR2.0/500;SL0.75",   "CLASS II;IR2.0/500;TL0.25",
    "IEC LEAD;EB0.10;IR2.0/500;PL",      "EXTENSION;EB0.10;IR2.0/500;PL",
    "110V TOOL;EB0.10;IR2.0/250;SL0.75", "RCD 30MA;RC30X1;RC30X5",
};

constexpr const char* kDescriptions[] = {
    "KETTLE", "DESK LAMP", "PC MONITOR", "EXTENSION LEAD", "POWER DRILL",
    "FRIDGE", "MICROWAVE", "TOASTER",    "FAN HEATER",     "PRINTER",
};

// Extio test channels: channel, mode, low and high limits (high byte
// first), settle time in ms (high byte first), flags, three reserved.
const std::vector<uint8_t> kExtioTests[] = {
    {0, 1, 0x00, 0x64, 0x03, 0xE8, 0x00, 0xC8, 0x01, 0, 0, 0},
    {1, 1, 0x00, 0x32, 0x01, 0xF4, 0x00, 0x64, 0x01, 0, 0, 0},
    {2, 2, 0x00, 0x00, 0x00, 0x0A, 0x01, 0x2C, 0x03, 0, 0, 0},
    {3, 0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0, 0},
};

constexpr const char* kOutputSignals[] = {"PASS LAMP", "FAIL LAMP", "SOUNDER",
                                          "INTERLOCK"};
constexpr const char* kInputSignals[] = {"SUPPLY VOLTS", "LOAD CURRENT"};

template <size_t N>
void PutTexts(ItemStore& store, uint8_t item, const char* const (&texts)[N],
              size_t width) {
  for (size_t i = 0; i < N; ++i)
    store.PutText(item, static_cast<uint8_t>(i), texts[i], width);
}

void PutByte(ItemStore& store, uint8_t item, uint8_t value) {
  store.Put(item, 0, std::vector<uint8_t>{value});
}

}  // namespace

void LoadDefaultTestSettings(ItemStore& store) {
  store.PutText(kDefaultSequence, 0, "DEFAULT;EB0.10;IR2.0/500;SL0.75",
                kSequenceWidth);
  store.PutText(kTestcodesSequence, 0, "TESTCODES;EB0.10;IR2.0/500;LD",
                kSequenceWidth);
  PutTexts(store, kTestSequence, kSequences, kSequenceWidth);
  for (uint8_t i = 0; i < sizeof kExtioTests / sizeof kExtioTests[0]; ++i)
    store.Put(kExtioTestSettings, i, kExtioTests[i]);
  PutByte(store, kApplianceNumbering, 1);  // auto-increment
  PutByte(store, kTestTypeSelection, 3);   // sequences and fixed tests
  PutByte(store, kFixedTestIndex, 0);
  PutByte(store, kTestMode, 0);         // normal, not fast
  PutByte(store, kFailureAction, 1);    // stop and show the failure
  PutByte(store, kAfterTestAction, 2);  // print a label
  PutByte(store, kCommentsCondition, 0);
  // Four designator letters, then whether each is in use.
  store.Put(kCommentsDesignators, 0, {'A', 'B', 'C', 'D', 1, 1, 1, 0});
  PutTexts(store, kApplianceDescription, kDescriptions, kNameWidth);
}

// No transfer printer: item 69 stays unknown.
void LoadDefaultSystemSettings(ItemStore& store) {
  // Two download channels: rate index, data bits, handshake, time-out (s),
  // two reserved.
  store.Put(kDownloadSettings, 0, {2, 8, 1, 30, 0, 0});
  store.Put(kDownloadSettings, 1, {0, 8, 0, 10, 0, 0});
  PutByte(store, kRollPrinterType, 1);
  PutByte(store, kRollPrinterBaud, 2);  // 9600
  store.PutText(kPassFailLabelTitle, 0, "PASSED SAFETY TEST", kNameWidth);
  store.PutText(kProductLabelTitle, 0, "TESTED PRODUCT", kNameWidth);
  store.PutText(kLabelTitle, 0, "NORTHGATE FACILITIES", kNameWidth);
  PutByte(store, kOutputPolarity, 0);
  PutByte(store, kSubLeakageModifier, 1);
  // Minimum DC ramp-down times in ms, high byte first: 500 and 1000.
  store.Put(kDcRampDownTime, 0, {0x01, 0xF4});
  store.Put(kDcRampDownTime, 1, {0x03, 0xE8});
  store.Put(kSystemFlags, 0, {0x05, 0x00});
  PutByte(store, kPasswordProtection, 0x03);
  PutTexts(store, kExtioOutputName, kOutputSignals, kSignalWidth);
  PutTexts(store, kExtioInputName, kInputSignals, kSignalWidth);
}

// Offset and gain of each measuring range, 16 bytes a range.
void LoadBareBoardCalibration(ItemStore& store) {
  for (uint8_t range = 0; range < 3; ++range) {
    std::vector<uint8_t> block(16, 0);
    block[0] = range;
    block[1] = static_cast<uint8_t>(0x80 + range);  // offset
    block[2] = 0x40;                                // gain, high byte
    block[3] = static_cast<uint8_t>(0x10 * range);  // gain, low byte
    store.Put(kBareBoardCalibration, range, std::move(block));
  }
}

}  // namespace sim
