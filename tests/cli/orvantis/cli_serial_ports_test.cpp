// The port list: which names are ports, and their order by the number
// they end in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/serial_port_list.h"
#include "config-tool/cli/port_listing.h"
#include "config-tool/model/comm_port_list.h"

#ifdef _WIN32
#include <windows.h>

#include <cstring>

namespace {

constexpr const char* kKey = "Software\\OrvantisTest\\SERIALCOMM";

class RegistryPortsTest : public ::testing::Test {
 protected:
  RegistryPortsTest() { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }
  ~RegistryPortsTest() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }

  void Value(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data),
                             size),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void Text(const char* name, const char* port) {
    Value(name, REG_SZ, port, static_cast<DWORD>(std::strlen(port) + 1));
  }
  std::vector<std::string> Read() {
    const common::PortListLimits limits = model::kCommPortLimits;
    return cli::ArrangePorts(common::ReadPortNameValues(
        HKEY_CURRENT_USER, kKey, limits.valueNameCapacity, limits.maxNames));
  }
};

// The value names are given in alphabetical order, so that Windows (which
// enumerates in the order values were made) and wine (in the order of
// their names) enumerate them alike.
TEST_F(RegistryPortsTest, StringValuesByNumberLaterEnumeratedFirst) {
  EXPECT_TRUE(Read().empty());  // no key at all
  Text("\\Device\\A10", "COM10");
  Text("\\Device\\B2", "COM2");
  const DWORD number = 7;
  Value("\\Device\\C", REG_DWORD, &number, sizeof number);
  Text("\\Device\\D1", "COM1");
  Text("\\Device\\E3", "COM3");
  Text("\\Device\\F3", "USB3");
  Text("\\Device\\G", "PORTA");
  EXPECT_EQ(Read(), (std::vector<std::string>{"PORTA", "COM1", "COM2", "USB3",
                                              "COM3", "COM10"}));
}

TEST_F(RegistryPortsTest, AValueThatDoesNotFitEndsTheWalk) {
  Text("\\Device\\A4", "COM4");
  Text("\\Device\\B", "A-NAME-OF-SEVENTEEN");  // 20 bytes of data
  Text("\\Device\\C5", "COM5");
  EXPECT_EQ(Read(), std::vector<std::string>{"COM4"});
}

}  // namespace

#else
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

std::vector<std::string> ListDevices(const std::string& directory) {
  return cli::ArrangePorts(common::FindSerialDevices(directory, SIZE_MAX));
}

TEST(DevicePortsTest, SerialDevicesByNumberThenName) {
  std::random_device random;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("cli_dev_" + std::to_string(random()));
  std::filesystem::create_directories(dir);
  for (const char* name :
       {"ttyUSB10", "ttyS1", "ttyACM0", "ttyS0", "ttyUSB2", "tty0", "ttyS",
        "ttyStty", "null", "ttyUSB1x", "ttyS2"})
    std::ofstream(dir / name).put('\n');
  const std::string d = dir.string() + "/";
  EXPECT_EQ(
      ListDevices(dir.string()),
      (std::vector<std::string>{d + "ttyACM0", d + "ttyS0", d + "ttyS1",
                                d + "ttyS2", d + "ttyUSB2", d + "ttyUSB10"}));
  // The lister's own order is by name; it stops at its limit.
  EXPECT_EQ(common::FindSerialDevices(dir.string(), 2),
            (std::vector<std::string>{d + "ttyACM0", d + "ttyS0"}));
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(ListDevices(dir.string()).empty());
}

}  // namespace
#endif
