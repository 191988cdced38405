// The same session as the native link tests, through the Win32 serial
// backend: run under wine by testkit.expect_run, which starts tester-sim with
//   --baud-index 1 --password Secret --interim-acks 2
// and links a COM port to its pseudo-terminal; the port's name is the
// program's argument. wine runs the line at 38400 where 28800 is asked
// for, and the tester takes it as 28800.
#include <gtest/gtest.h>

#include "tests/link/link_requests.h"

namespace simtest {
namespace {

std::string comPort;

class WineSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    link.SetPasswordPrompt(&prompt);
    ASSERT_EQ(link.OpenSession(comPort.c_str(), 2, true), 0u)
        << link.messageText();
  }
  void TearDown() override { EXPECT_EQ(link.CloseSession(), 0u); }

  ScriptedPrompt prompt{{"Secret"}};
  krp::TesterLink link;
};

TEST_F(WineSessionTest, PasswordAndIdentity) {
  EXPECT_EQ(prompt.asked(), 1);
  ExpectDefaultIdentity(link);
}

TEST_F(WineSessionTest, Refusals) { ExpectDefaultTesterRefusals(link); }

TEST_F(WineSessionTest, SaveWithInterimAcks) {
  ExpectSaveWithTwoInterimAcks(link);
}

}  // namespace
}  // namespace simtest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: sim_link_wine_test [gtest options] COMn\n");
    return 2;
  }
  simtest::comPort = argv[1];
  return RUN_ALL_TESTS();
}
