// The Win32 serial port backend under wine, against a COM port that
// com_port_peer.py links in the wine prefix to a pseudo-terminal whose other
// end echoes every byte back. The port's name comes in ORVANTIS_TEST_COM
// ("\\.\COM20"); without it the port cases are skipped.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/serial_port.h"
#include "platform/system_error.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// Detects wine by asking ntdll for its wine_get_version export; on Windows itself that lookup
// fails, so this returns false.
bool UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr &&
         GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Elapsed whole milliseconds on the steady clock, truncated by duration_cast, so wall-clock
// changes cannot stretch or shorten the polling bounds below.
int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                               start)
      .count();
}

// Each test gets a fresh port object; when SetUp skips, port_ stays null, which is why TearDown
// checks it before Close.
class SerialPortWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("ORVANTIS_TEST_COM");
    if (name == nullptr || *name == '\0') {
      GTEST_SKIP() << "ORVANTIS_TEST_COM not set (run via com_port_peer.py)";
    }
    path_ = name;
    port_ = CreateSerialPort();
  }

  void TearDown() override {
    if (port_) port_->Close();
  }

  // Opens the port as the programs do, at rate, without flow control.
  void OpenPort(uint32_t rate = 9600) {
    // The streamed text is built only when the assertion fails, so GetLastError still holds the
    // error left by Open.
    ASSERT_EQ(port_->Open(path_), kOk) << SystemErrorText(GetLastError());
    ASSERT_TRUE(port_->IsOpen());
    EXPECT_EQ(port_->DisableEvents(), kOk);
    EXPECT_EQ(port_->SetupQueues(4096, 4096), kOk);
    EXPECT_EQ(port_->Purge(), kOk);
    LineSettings settings;
    // The current state is read first so fields not set here, such as dtrOn and rtsOn, keep the
    // port's own values through SetState.
    ASSERT_EQ(port_->GetState(settings), kOk);
    settings.baudRate = rate;
    settings.byteSize = 8;
    settings.parity = 0;
    settings.stopBits = 0;
    settings.outX = false;
    settings.inX = false;
    ASSERT_EQ(port_->SetState(settings), kOk);
    Timeouts timeouts;
    timeouts.readInterval = Timeouts::kMaxDword;
    timeouts.readTotalMultiplier = Timeouts::kMaxDword;
    // These three read settings make an idle Read return with zero bytes after about 100 ms, which
    // the last test measures.
    timeouts.readTotalConstant = 100;
    timeouts.writeTotalConstant = 500;
    ASSERT_EQ(port_->SetTimeouts(timeouts), kOk);
  }

  std::string path_;
  std::unique_ptr<SerialPort> port_;
};

// A plain TEST without the fixture, so it runs even when ORVANTIS_TEST_COM is unset; COM251 is
// expected not to exist.
TEST(SerialPortWin32, MissingComPortFailsWithFileNotFoundAndText) {
  auto port = CreateSerialPort();
  EXPECT_EQ(port->Open("\\\\.\\COM251"), kErrorFileNotFound);
  EXPECT_FALSE(port->IsOpen());
  EXPECT_FALSE(SystemErrorText(kErrorFileNotFound).empty());
  port->Close();  // closing a closed port is harmless
}

TEST_F(SerialPortWin32Test, SecondOpenIsRefused) {
  if (UnderWine()) {
    GTEST_SKIP() << "wine (8.0) lets a second CreateFileA of a COM port "
                    "succeed despite share mode 0";
  }
  OpenPort();
  auto second = CreateSerialPort();
  EXPECT_EQ(second->Open(path_), kErrorAccessDenied);
  EXPECT_FALSE(second->IsOpen());
}

TEST_F(SerialPortWin32Test, StateRoundTripAt28800) {
  OpenPort(28800);
  LineSettings back;
  ASSERT_EQ(port_->GetState(back), kOk);
  // wine has no termios2 path: the line runs at 38400 and reads back so.
  EXPECT_EQ(back.baudRate, UnderWine() ? 38400u : 28800u);
  EXPECT_EQ(back.byteSize, 8);
  EXPECT_EQ(back.parity, 0);
  EXPECT_EQ(back.stopBits, 0);
  EXPECT_FALSE(back.outX);
  EXPECT_FALSE(back.inX);
  // OpenPort never sets these, so they check values carried over from GetState.
  EXPECT_TRUE(back.dtrOn);
  EXPECT_TRUE(back.rtsOn);
}

TEST_F(SerialPortWin32Test, WrittenBytesComeBackFromTheEchoPeer) {
  OpenPort(19200);
  // With inX and outX off, the XON and XOFF characters 0x11 and 0x13 must pass as plain data,
  // along with 0x00 and 0xFF.
  const Bytes sent = {'K', 'R', 'P', 0x11, 0x13, 0x00, 0xFF};
  size_t written = 0;
  ASSERT_EQ(port_->Write(sent.data(), sent.size(), &written), kOk);
  EXPECT_EQ(written, sent.size());
  Bytes got;
  const auto start = Clock::now();
  // Each Read may return early with few or no bytes, so this polls until all seven bytes arrive or
  // 2000 ms pass; a short echo then fails the comparison showing what came back.
  while (got.size() < sent.size() && MsSince(start) < 2000) {
    uint8_t chunk[64];
    size_t n = 0;
    ASSERT_EQ(port_->Read(chunk, sizeof chunk, &n), kOk);
    got.insert(got.end(), chunk, chunk + n);
  }
  EXPECT_EQ(got, sent);
}

TEST_F(SerialPortWin32Test, ReadOfNothingReturnsAfterTheConstant) {
  OpenPort();
  uint8_t chunk[64];
  // Preset to 99 so that reading 0 afterwards proves Read wrote the count.
  size_t n = 99;
  const auto start = Clock::now();
  EXPECT_EQ(port_->Read(chunk, sizeof chunk, &n), kOk);
  const int64_t ms = MsSince(start);
  EXPECT_EQ(n, 0u);
  // The 80 to 1000 ms window leaves slack around the 100 ms constant for timer granularity.
  EXPECT_GE(ms, 80);
  EXPECT_LE(ms, 1000);
}

}  // namespace
}  // namespace platform
