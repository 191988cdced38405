// TesterLink: the one object of the configuration tool that owns the serial
// port and speaks the tester's KRP protocol. It is built in layers, one file
// each: the port (opening, rate, byte reads, writes), the frames (request
// pieces, response parsing), the transactions (tries, sequence numbers, wait
// mode, response texts) and the sessions (rate probing, password, close).
//
// Every operation returns a Win32 system error code (0 for success) and
// leaves a text: detailText for the low-level cause, messageText for the
// user, headline first and detail after a blank line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "config-tool/link/password_prompt.h"
#include "framework/cobject.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace krp {

// Commands of the KRP protocol. Each "set" is its "get" plus one.
enum Command : uint8_t {
  kSessionStart = 0x10,
  kSessionTermination = 0x11,
  kSessionConfirm = 0x12,
  kGetText = 0x20,
  kSetText = 0x21,
  kGetInteger = 0x22,
  kSetInteger = 0x23,
  kGetStruct = 0x26,
  kSetStruct = 0x27,
  kSaveConfiguration = 0x2F,
};

// Scrambles (or, applied again, unscrambles) the 11-byte password field of
// a session start with the low bytes of the CRC table from start on.
void ScramblePasswordField(uint8_t* field, uint8_t start);

// Baud index: 0 = 9600, 1 = 19200, 2 = 28800; any other value 9600.
uint32_t BaudRateForIndex(int index);

// Observer of the traffic, for --trace: each request frame as sent, each
// receive attempt as the characters it consumed with its result.
class FrameTrace {
 public:
  virtual ~FrameTrace() = default;
  virtual void Sent(const uint8_t* bytes, size_t count) = 0;
  virtual void Received(const uint8_t* bytes, size_t count,
                        uint32_t result) = 0;
};

// FormatSystemError: the printf-style message, cut to capacity - 1
// characters, followed by "\r\n\r\n" and the system's text for code when
// code is not 0 and the system has one.
void FormatSystemError(std::string& text, size_t capacity, uint32_t code,
                       const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

class TesterLink : public CObject {
 public:
  static constexpr size_t kDetailTextSize = 256;
  static constexpr size_t kMessageTextSize = 512;
  static constexpr size_t kDevicePathSize = 64;
  static constexpr size_t kReceiveBufferSize = 1024;
  static constexpr size_t kMaxPassword = 10;
  // A block for requests that carry no data. Passing nullptr as data
  // instead asks Transact for wait mode.
  static const uint8_t kEmptyData[1];

  explicit TesterLink(
      std::unique_ptr<platform::SerialPort> port = platform::CreateSerialPort(),
      platform::Clock& clock = platform::SystemClock());
  ~TesterLink() override;
  TesterLink(const TesterLink&) = delete;
  TesterLink& operator=(const TesterLink&) = delete;

  // --- sessions -------------------------------------------------------
  // Opens the port, finds the tester's rate, starts a session (with the
  // built-in password, then what the prompt gives), and moves both ends to
  // baudIndex. 0, 21 when the tester does not answer or refuses, or the
  // system's code when the port cannot be opened or set.
  uint32_t OpenSession(const char* portName, int baudIndex, bool withPassword);
  // Ends a started session (termination sent at most once) and closes the
  // port. 0, or the termination's result.
  uint32_t CloseSession();

  // --- transactions ---------------------------------------------------
  // Carries one request to the tester and waits for the answer with the
  // request's sequence number. data == nullptr selects wait mode (the
  // same sequence number, listening up to 30 s after an Interim ACK).
  uint32_t Transact(uint8_t command, uint8_t item, uint8_t instance,
                    const uint8_t* data, size_t length, uint8_t& responseCode,
                    uint8_t* response, size_t capacity,
                    uint32_t& responseLength, const char* requestName,
                    bool refusalIsFailure);
  // The text of a response that is not a Final ACK (also stored in
  // detailText).
  const std::string& DescribeResponse(uint8_t code, uint8_t reason,
                                      uint32_t length);

  // --- frames ---------------------------------------------------------
  uint32_t SendRequestFrame(uint8_t sequence, uint8_t command, uint8_t item,
                            uint8_t instance, const uint8_t* data,
                            size_t length);
  uint32_t ReadHexByte(uint8_t& value, uint32_t firstWait);
  uint32_t ReceiveResponseFrame(uint8_t& sequence, uint8_t& code,
                                uint32_t& length, uint8_t* data,
                                size_t capacity, uint32_t firstWait);

  // --- port -----------------------------------------------------------
  // Opens and configures the port and prepares dcb for SetBaudRate.
  uint32_t OpenPort(const char* portName, platform::LineSettings& dcb);
  uint32_t SetBaudRate(platform::LineSettings& dcb, int baudIndex,
                       uint32_t settleMs);
  uint32_t WritePort(const uint8_t* buffer, size_t count);
  uint32_t ReadPortByte(uint8_t& character, uint32_t firstWait);
  void ClosePort();

  // --- state ----------------------------------------------------------
  const std::string& detailText() const { return detailText_; }
  const std::string& messageText() const { return messageText_; }
  const std::string& devicePath() const { return devicePath_; }
  uint8_t sequence() const { return sequence_; }
  bool sessionOpen() const { return sessionOpen_; }
  bool portOpen() const { return port_->IsOpen(); }

  void SetPasswordPrompt(PasswordPrompt* prompt) { prompt_ = prompt; }
  void SetTrace(FrameTrace* trace) { trace_ = trace; }

 private:
  void SetMessage(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void SetDetail(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void BuildSessionStartData(uint8_t* data, int baudIndex,
                             const std::string* password);
  enum PasswordState { kDefaultSent = 0, kEnteredSent = 1, kSwappedSent = 2 };
  // The password of one OpenSession call: whether one is sent, which, and
  // what the user typed. It carries over from attempt to attempt.
  struct SessionPassword {
    bool send;
    PasswordState state;
    std::string entered;
    std::string Current(const char* defaultPassword) const;
  };
  enum class AttemptOutcome { kSessionOpen, kNoAnswer, kRefused, kPortError };
  AttemptOutcome StartSessionAttempt(platform::LineSettings& dcb, int baudIndex,
                                     SessionPassword& password,
                                     uint32_t& result);
  bool AskForPassword(SessionPassword& password);
  uint32_t ReceiveFrameBody(uint8_t& sequence, uint8_t& code, uint32_t& length,
                            uint8_t* data, size_t capacity, uint32_t firstWait);
  uint32_t ReceiveMatchingResponse(uint8_t& code, uint8_t* response,
                                   size_t capacity, uint32_t& responseLength,
                                   uint32_t firstWait, bool& tryOver);

  std::string detailText_;
  std::string devicePath_;
  std::unique_ptr<platform::SerialPort> port_;
  uint8_t sequence_ = 0;
  bool sessionOpen_ = false;
  std::string messageText_;

  uint8_t receiveBuffer_[kReceiveBufferSize] = {};
  size_t receiveFill_ = 0;
  size_t receivePosition_ = 0;
  // Port read failures (not time-outs) seen since the current transaction
  // began; a port that keeps failing ends the transaction.
  uint32_t portReadFailures_ = 0;
  // Characters delivered by ReadPortByte, to bound a try that only ever
  // receives noise.
  size_t charactersRead_ = 0;
  uint32_t lastPortReadError_ = 0;

  platform::Clock& clock_;
  PasswordPrompt* prompt_ = nullptr;
  FrameTrace* trace_ = nullptr;
  std::string traceReceived_;
};

}  // namespace krp
