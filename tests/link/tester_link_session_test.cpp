// Sessions: rate probing, the password states, confirmation and close.
#include <cstring>
#include <string>
#include <vector>

#include "config-tool/link/response_text.h"
#include "tests/link/link_fixture.h"

namespace {

using test::LinkTest;

// Scripted answers of the prompt; each call takes the next, and a missing
// one is a cancel.
class ScriptedPrompt : public krp::PasswordPrompt {
 public:
  bool AskPassword(std::string& entered) override {
    shown.push_back(entered);
    if (answers.empty()) return false;
    entered = answers.front();
    answers.erase(answers.begin());
    return true;
  }
  std::vector<std::string> answers;
  std::vector<std::string> shown;  // the text each showing started with
};

// The password field of a session start as the tester reads it.
std::string PasswordSent(const krp::RequestFrame& start) {
  uint8_t field[11];
  std::memcpy(field, start.data.data() + 3, sizeof field);
  krp::ScramblePasswordField(field, start.data[2]);
  return std::string(reinterpret_cast<const char*>(field));
}

class SessionTest : public LinkTest {
 protected:
  SessionTest() { link->SetPasswordPrompt(&prompt); }
  // The link ends an open session when destroyed: while the tester above
  // still exists.
  ~SessionTest() override { link.reset(); }

  // A tester that starts listening at `rate` and takes `password` (empty:
  // any). It moves to the requested rate after accepting a session start.
  void Tester(uint32_t rate, const std::string& password,
              bool confirms = true) {
    testerRate = rate;
    port->onRequest = [=, this](const krp::RequestFrame& r) {
      if (port->applied.baudRate != testerRate)
        return;  // a UART at another rate hears nothing
      if (r.command == krp::kSessionStart) {
        if (!password.empty() && PasswordSent(r) != password) {
          port->Answer(r.sequence, krp::kNak, {krp::kNakPasswordIncorrect});
          return;
        }
        sessionStarts++;
        port->Answer(r.sequence, krp::kFinalAck);
        testerRate = krp::BaudRateForIndex(r.data[1]);
        return;
      }
      if (r.command == krp::kSessionConfirm && !confirms) {
        testerRate = rate;  // gives up and listens at its own rate again
        return;
      }
      port->Answer(r.sequence, krp::kFinalAck);
    };
  }

  std::vector<std::string> PasswordsSent() const {
    std::vector<std::string> sent;
    for (const auto& r : port->requests)
      if (r.command == krp::kSessionStart) sent.push_back(PasswordSent(r));
    return sent;
  }

  ScriptedPrompt prompt;
  int sessionStarts = 0;
  uint32_t testerRate = 0;
};

TEST_F(SessionTest, SilentTesterIsProbedTwiceAtEachRate) {
  EXPECT_EQ(link->OpenSession("COM1", 2, true), platform::kErrorNotReady);
  EXPECT_EQ(port->rates,
            (std::vector<uint32_t>{9600, 19200, 28800, 9600, 19200, 28800}));
  EXPECT_EQ(port->requests.size(), 18u);  // 6 attempts of 3 sends
  EXPECT_EQ(link->messageText(),
            "The tester is not responding.\r\n\r\n"
            "Check that the tester is switched on, has been\r\n"
            "placed into 'REMOTE MODE', and is connected via\r\n"
            "an RS232 cable to the correct PC comm port.");
  EXPECT_FALSE(link->portOpen());
  EXPECT_FALSE(link->sessionOpen());
}

TEST_F(SessionTest, OpensAtEachStartingRateAndMovesToTheWorkingRate) {
  for (uint32_t rate : {9600u, 19200u, 28800u}) {
    port->rates.clear();
    port->writes.clear();
    port->requests.clear();
    Tester(rate, "");
    ASSERT_EQ(link->OpenSession("COM1", 2, false), 0u) << rate;
    EXPECT_TRUE(link->sessionOpen());
    EXPECT_EQ(port->rates.back(), 28800u);
    // Wake-up bytes before the start; then start and confirmation.
    EXPECT_EQ(port->writes[0],
              std::string("\x11\x11\x01\x02\x03\x01\x02\x03", 8));
    // Unanswered probes at other rates, then the start and confirmation.
    ASSERT_GE(port->requests.size(), 2u);
    const krp::RequestFrame& start = port->requests[port->requests.size() - 2];
    EXPECT_EQ(start.command, krp::kSessionStart);
    EXPECT_EQ(start.data,
              (std::vector<uint8_t>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(port->requests.back().command, krp::kSessionConfirm);
    EXPECT_EQ(port->requests.back().sequence, start.sequence + 1);
    ASSERT_EQ(link->CloseSession(), 0u);
    EXPECT_EQ(port->requests.back().command, krp::kSessionTermination);
  }
}

TEST_F(SessionTest, AckToStartButNotToConfirmationMovesToTheNextRate) {
  Tester(9600, "", /*confirms=*/false);
  EXPECT_EQ(link->OpenSession("COM1", 2, false), platform::kErrorNotReady);
  // Every attempt: probe rate, then the working rate for the confirmation.
  EXPECT_EQ(port->rates, (std::vector<uint32_t>{9600, 28800, 19200, 28800, 9600,
                                                28800, 19200, 28800}));
  EXPECT_EQ(sessionStarts, 2);
}

TEST_F(SessionTest, DefaultPasswordIsScrambledFromTheClock) {
  clock.calendarSeconds = 0x12345600;  // low byte 0: the start becomes 53
  Tester(9600, "");
  ASSERT_EQ(link->OpenSession("COM1", 2, true), 0u);
  const krp::RequestFrame& start = port->requests[0];
  EXPECT_EQ(start.data[2], 53);
  EXPECT_EQ(PasswordSent(start), "T72VRN%-e");
  // NUL and padding are scrambled too: the clear field is the text and
  // zeros.
  uint8_t field[11];
  std::memcpy(field, start.data.data() + 3, 11);
  krp::ScramblePasswordField(field, 53);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 11),
            std::string("T72VRN%-e\0\0", 11));
  EXPECT_NE(std::memcmp(start.data.data() + 3, "T72VRN%-e", 9), 0);
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(SessionTest, PasswordStatesAskSwapCaseThenAskAgain) {
  Tester(19200, "sEcReT");
  prompt.answers = {"SeCrEt2", "SeCrEt"};
  ASSERT_EQ(link->OpenSession("COM1", 2, true), 0u);
  EXPECT_EQ(PasswordsSent(),
            (std::vector<std::string>{"T72VRN%-e", "T72VRN%-e",
                                      "T72VRN%-e",  // 9600: three sends
                                      "T72VRN%-e", "SeCrEt2", "sEcReT2",
                                      "SeCrEt", "sEcReT"}));
  // Asked twice; the second showing starts with the text as typed.
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"", "SeCrEt2"}));
}

TEST_F(SessionTest, CancelledPromptEndsWithTheRejectionText) {
  Tester(9600, "other");
  EXPECT_EQ(link->OpenSession("COM1", 2, true), platform::kErrorNotReady);
  EXPECT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(link->messageText(),
            "The PAT tester rejected the 'session start' request.\r\n\r\n"
            "Cannot start session - password is incorrect");
  EXPECT_FALSE(link->portOpen());
}

TEST_F(SessionTest, RefusalWithoutPasswordAsksAndThenSendsTheEnteredOne) {
  Tester(9600, "pw");
  prompt.answers = {"pw"};
  ASSERT_EQ(link->OpenSession("COM1", 2, false), 0u);
  const std::vector<std::string> sent = PasswordsSent();
  EXPECT_EQ(sent, (std::vector<std::string>{"", "pw"}));
  EXPECT_EQ(port->requests[0].data[2], 0)
      << "no scramble start without a password";
}

TEST_F(SessionTest, OtherRefusalsEndTheSessionStartAtOnce) {
  port->onRequest = [&](const krp::RequestFrame& r) {
    port->Answer(r.sequence, krp::kNak, {krp::kNakOutOfSequence});
  };
  EXPECT_EQ(link->OpenSession("COM1", 2, true), platform::kErrorNotReady);
  EXPECT_EQ(port->requests.size(), 1u);
  EXPECT_NE(link->messageText().find("out of sequence"), std::string::npos);
}

TEST_F(SessionTest, PortFailuresAreReturnedAndThePortClosed) {
  port->openError = platform::kErrorAccessDenied;
  EXPECT_EQ(link->OpenSession("COM3", 2, true), 5u);
  EXPECT_EQ(link->messageText().rfind("Cannot open COM3.", 0), 0u);

  port->openError = 0;
  port->setStateError = platform::kErrorInvalidParameter;
  EXPECT_EQ(link->OpenSession("COM3", 2, true), 87u);
  EXPECT_FALSE(link->portOpen());
}

TEST_F(SessionTest, TerminationIsSentAtMostOnce) {
  EXPECT_EQ(link->CloseSession(), 0u);
  EXPECT_TRUE(port->requests.empty());

  Tester(9600, "");
  ASSERT_EQ(link->OpenSession("COM1", 1, false), 0u);
  port->onRequest = nullptr;  // the termination goes unanswered
  EXPECT_EQ(link->CloseSession(), platform::kErrorTimeout);
  EXPECT_FALSE(link->portOpen());
  const size_t sent = port->requests.size();
  EXPECT_EQ(link->CloseSession(), 0u);
  EXPECT_EQ(port->requests.size(), sent);
}

}  // namespace
