// The registry's port names as both programs read them, from a key of the
// test's own (under wine, or on Windows): string values only, in the
// order the registry enumerates them, the walk ending at the first value whose
// name or data does not fit, and at most so many names.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/serial_port_list.h"

namespace {

using Names = std::vector<std::string>;

// Each case writes its values in the order of their names, which is the
// order of the enumeration both on Windows (the order of writing) and
// under wine (the order of the names).
class SerialCommKey : public ::testing::Test {
 protected:
  SerialCommKey()
      : subKey_("Software\\TALVERN-tests\\SerialComm-" +
                std::to_string(GetCurrentProcessId())) {
    RegCreateKeyExA(HKEY_CURRENT_USER, subKey_.c_str(), 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &key_, nullptr);
  }
  ~SerialCommKey() override {
    RegCloseKey(key_);
    RegDeleteKeyA(HKEY_CURRENT_USER, subKey_.c_str());
  }

  void Text(const std::string& name, const std::string& port) {
    Raw(name, REG_SZ, port.c_str(), port.size() + 1);
  }
  void Raw(const std::string& name, DWORD type, const void* data, size_t size) {
    ASSERT_EQ(RegSetValueExA(key_, name.c_str(), 0, type,
                             static_cast<const BYTE*>(data),
                             static_cast<DWORD>(size)),
              ERROR_SUCCESS);
  }
  Names Read(size_t nameCapacity, size_t maxNames = 100) {
    return common::ReadPortNameValues(HKEY_CURRENT_USER, subKey_.c_str(),
                                      nameCapacity, maxNames);
  }

 private:
  std::string subKey_;
  HKEY key_ = nullptr;
};

TEST_F(SerialCommKey, StringValuesInEnumerationOrder) {
  EXPECT_EQ(Read(64), Names{});
  Text("\\Device\\Serial1", "COM10");
  const DWORD number = 3;
  Raw("\\Device\\Serial2", REG_DWORD, &number, sizeof number);
  Text("\\Device\\Serial3", "COM2");
  Text("\\Device\\Serial4", "COM2");  // the same port twice stays twice
  EXPECT_EQ(Read(64), (Names{"COM10", "COM2", "COM2"}));
  EXPECT_EQ(Read(64, 2), (Names{"COM10", "COM2"}));
}

TEST_F(SerialCommKey, AValueThatDoesNotFitEndsTheWalk) {
  Text("\\Device\\1", "COM1");
  // 41 characters: too long for 32, fine for 64.
  Text("\\Device\\2" + std::string(32, 'L'), "COM4");
  Text("\\Device\\3", "COM5");
  EXPECT_EQ(Read(32), Names{"COM1"});
  EXPECT_EQ(Read(64), (Names{"COM1", "COM4", "COM5"}));
  // A name of 15 characters fills the 16 bytes; one of 16 does not fit.
  Text("\\Device\\4", "COM456789ABCDEF");
  Text("\\Device\\5", "PORT_NAME_16CHAR");
  Text("\\Device\\6", "COM6");
  EXPECT_EQ(Read(64), (Names{"COM1", "COM4", "COM5", "COM456789ABCDEF"}));
}

TEST(SerialComm, AKeyThatIsNotThereGivesNoNames) {
  EXPECT_TRUE(common::ReadPortNameValues(
                  HKEY_CURRENT_USER, "Software\\TALVERN-tests\\None", 64, 100)
                  .empty());
}

}  // namespace
