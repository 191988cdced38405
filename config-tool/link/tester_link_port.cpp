// The serial port layer of the link: opening with the line settings and
// time-outs the tester expects, rate changes, whole writes with the jam
// rule, buffered byte reads counted in 100 ms read steps, and texts that
// carry the system's own message.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "config-tool/link/tester_link.h"
#include "platform/port_opening.h"
#include "platform/system_error.h"

namespace krp {
namespace {

constexpr uint32_t kQueueSize = 4096;
constexpr uint32_t kReadStepMs = 100;
constexpr int kMaxStalledWrites = 3;

// Reads return at once with what is there, else on the first character,
// else empty after one 100 ms step; a write may take 1 ms a character plus
// one second before it completes short.
constexpr platform::Timeouts kPortTimeouts = {platform::Timeouts::kMaxDword,
                                              platform::Timeouts::kMaxDword,
                                              kReadStepMs, 1, 1000};

// printf into text, cut to fit a buffer of capacity characters.
void FormatCut(std::string& text, size_t capacity, const char* format,
               va_list args) {
  std::vector<char> buffer(capacity);
  const int written = std::vsnprintf(buffer.data(), capacity, format, args);
  text.assign(buffer.data(),
              written < 0 ? 0 : std::min<size_t>(written, capacity - 1));
}

void AppendSystemText(std::string& text, size_t capacity, uint32_t code) {
  if (code == 0) return;
  const std::string system = platform::SystemErrorText(code);
  if (system.empty()) return;
  text += "\r\n\r\n";
  text += system;
  if (text.size() > capacity - 1) text.resize(capacity - 1);
}

}  // namespace

const uint8_t TesterLink::kEmptyData[1] = {0};

void FormatSystemError(std::string& text, size_t capacity, uint32_t code,
                       const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatCut(text, capacity, format, args);
  va_end(args);
  AppendSystemText(text, capacity, code);
}

void TesterLink::SetMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatCut(messageText_, kMessageTextSize, format, args);
  va_end(args);
}

void TesterLink::SetDetail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatCut(detailText_, kDetailTextSize, format, args);
  va_end(args);
}

uint32_t BaudRateForIndex(int index) {
  switch (index) {
    case 1:
      return 19200;
    case 2:
      return 28800;
    default:
      return 9600;
  }
}

TesterLink::TesterLink(std::unique_ptr<platform::SerialPort> port,
                       platform::Clock& clock)
    : port_(std::move(port)), clock_(clock) {}

TesterLink::~TesterLink() { CloseSession(); }

uint32_t TesterLink::OpenPort(const char* portName,
                              platform::LineSettings& dcb) {
  const std::string path = platform::DevicePath(portName);
  if (path.size() >= kDevicePathSize) {
    // A name that does not fit is refused rather than cut: a cut name
    // could open some other port.
    SetMessage("Cannot open %.*s.\r\n\r\nThe port name is too long.", 400,
               portName);
    return platform::kErrorFilenameTooLong;
  }
  devicePath_ = path;
  // The driver's record is read back and the link's fields set on it; the
  // first SetBaudRate applies it.
  const uint32_t opened = platform::OpenAndPrepare(
      *port_, devicePath_, kQueueSize, kPortTimeouts, dcb,
      [this](platform::OpeningStep step, uint32_t) {
        if (step == platform::OpeningStep::kQueues)
          SetMessage("Failed to set comms buffer sizes!");
      });
  if (opened != platform::kOk) {
    FormatSystemError(messageText_, kMessageTextSize, opened, "Cannot open %s.",
                      portName);
    return opened;
  }
  dcb = platform::LineSettings{};
  return platform::kOk;
}

uint32_t TesterLink::SetBaudRate(platform::LineSettings& dcb, int baudIndex,
                                 uint32_t settleMs) {
  port_->Purge();
  dcb.baudRate = BaudRateForIndex(baudIndex);
  const uint32_t result = port_->SetState(dcb);
  if (result != platform::kOk) {
    FormatSystemError(messageText_, kMessageTextSize, result,
                      "Cannot start communications with the tester.\r\n\r\n"
                      "Failed to set comm port to required RS232 settings.");
    return result;
  }
  clock_.Sleep(settleMs);
  // Whatever arrived while the rate changed is noise.
  port_->Purge();
  return platform::kOk;
}

uint32_t TesterLink::WritePort(const uint8_t* buffer, size_t count) {
  int stalls = 0;  // counts for the whole call, progress does not reset it
  while (count > 0) {
    size_t written = 0;
    const uint32_t result = port_->Write(buffer, count, &written);
    if (result != platform::kOk) {
      FormatSystemError(detailText_, kDetailTextSize, result,
                        "Error writing to comm port.");
      return result;
    }
    if (written == 0) {
      if (++stalls == kMaxStalledWrites) {
        SetDetail(
            "Comm port is jammed - data transmission appears to be halted\r\n");
        return platform::kErrorTimeout;
      }
      continue;
    }
    written = std::min(written, count);
    buffer += written;
    count -= written;
  }
  return platform::kOk;
}

uint32_t TesterLink::ReadPortByte(uint8_t& character, uint32_t firstWait) {
  for (;;) {
    if (receivePosition_ < receiveFill_) {
      character = receiveBuffer_[receivePosition_++];
      ++charactersRead_;
      if (trace_ != nullptr)
        traceReceived_.push_back(static_cast<char>(character));
      return platform::kOk;
    }
    receiveFill_ = 0;
    receivePosition_ = 0;
    size_t got = 0;
    const uint32_t result =
        port_->Read(receiveBuffer_, kReceiveBufferSize, &got);
    if (result != platform::kOk) {
      ++portReadFailures_;
      lastPortReadError_ = result;
      return result;
    }
    if (got > 0) {
      receiveFill_ = std::min(got, kReceiveBufferSize);
      continue;
    }
    // One read step passed with nothing.
    if (firstWait <= kReadStepMs) return platform::kErrorTimeout;
    firstWait -= kReadStepMs;
  }
}

void TesterLink::ClosePort() {
  if (port_->IsOpen()) port_->Close();
}

}  // namespace krp
