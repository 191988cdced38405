#include "sim/serve_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {
namespace {

constexpr int kWriteStallMs = 2000;
constexpr size_t kReadChunk = 4096;
constexpr uint32_t kWineFor28800 = 38400;

std::string Printable(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\r') continue;
    shown.push_back(c);
  }
  return shown;
}

}  // namespace

bool TesterHears(uint32_t hostRate, uint32_t testerRate) {
  if (hostRate == kWineFor28800) hostRate = 28800;
  return hostRate == testerRate;
}

ServeLoop::ServeLoop(PtyEndpoint& pty, TesterPeer& peer, SimLog& log)
    : pty_(pty),
      peer_(peer),
      log_(log),
      receiver_([this](const krp::RequestFrame& frame) { Answer(frame); },
                [this](const std::string& text, uint32_t result) {
                  log_.Line("drop %s (result %u)", text.c_str(), result);
                }) {}

int ServeLoop::Run(const sigset_t& waitMask,
                   const volatile sig_atomic_t& stop) {
  while (!stop) {
    struct pollfd entry = {pty_.masterFd(), POLLIN, 0};
    const int ready = ppoll(&entry, 1, nullptr, &waitMask);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (entry.revents & (POLLERR | POLLNVAL)) != 0) {
      log_.Line("line failed: %s", std::strerror(errno));
      return 1;
    }
    if (!ReadAvailable()) return 1;
  }
  return 0;
}

bool ServeLoop::ReadAvailable() {
  uint8_t buffer[kReadChunk];
  for (;;) {
    const ssize_t n = read(pty_.masterFd(), buffer, sizeof buffer);
    if (n > 0) {
      Hear(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    log_.Line("line failed: %s", n == 0 ? "closed" : std::strerror(errno));
    return false;
  }
}

// The rate is looked up for every block: the host changes it between
// writes, and what it wrote before the change has already been read.
void ServeLoop::Hear(const uint8_t* bytes, size_t count) {
  const uint32_t hostRate = pty_.HostLineRate();
  if (!TesterHears(hostRate, peer_.lineRate())) {
    log_.Line("not heard: %zu bytes at %u baud, tester at %u", count, hostRate,
              peer_.lineRate());
    receiver_.Reset();
    return;
  }
  receiver_.Feed(bytes, count);
}

void ServeLoop::Answer(const krp::RequestFrame& request) {
  const std::string heard = krp::EncodeRequestFrame(request);
  const krp::ResponseFrame response = peer_.Handle(request);
  const std::string answer = krp::EncodeResponseFrame(response);
  log_.Line("> %s", Printable(heard).c_str());
  log_.Line("< %s", Printable(answer).c_str());
  if (!pty_.WriteAll(reinterpret_cast<const uint8_t*>(answer.data()),
                     answer.size(), kWriteStallMs))
    log_.Line("answer not taken by the host");
}

}  // namespace sim
