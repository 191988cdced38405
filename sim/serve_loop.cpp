#include "sim/serve_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sim/trace_text.h"
#include "sim/send_due.h"
#include "sim/wait_until.h"

namespace sim {
namespace {

constexpr size_t kReadChunk = 4096;
constexpr uint32_t kWineFor28800 = 38400;
// Before the line is cut, the host gets the time to read the last answer:
// the line discipline takes a moment to queue what was written, so the
// queue is looked at after a first step and then polled, for at most a
// second.
constexpr auto kUnreadPoll = std::chrono::milliseconds(10);
constexpr int kUnreadPolls = 100;

}  // namespace

bool TesterHears(uint32_t hostRate, uint32_t testerRate) {
  if (hostRate == kWineFor28800) hostRate = 28800;
  return hostRate == testerRate;
}

ServeLoop::ServeLoop(PtyEndpoint& pty, TesterPeer& peer, FaultInjector& faults,
                     SimLog& log, LineOptions line)
    : pty_(pty),
      peer_(peer),
      faults_(faults),
      log_(log),
      line_(line),
      receiver_([this](const krp::RequestFrame& frame) { Answer(frame); },
                [this](const std::string& text, uint32_t result) {
                  log_.Line("> dropped %s (result %u)", text.c_str(), result);
                }),
      transmitter_(line.pace) {}

int ServeLoop::Run(const sigset_t& waitMask,
                   const volatile sig_atomic_t& stop) {
  while (!stop) {
    if (hungUp_) {
      ppoll(nullptr, 0, nullptr, &waitMask);  // until the stop signal
      continue;
    }
    if (!WaitAndServe(waitMask)) return 1;
  }
  return 0;
}

// One wait for the host's bytes or the next character due, and what
// follows from it. false when the line fails.
bool ServeLoop::WaitAndServe(const sigset_t& waitMask) {
  struct pollfd entry = {pty_.masterFd(), POLLIN, 0};
  std::optional<SimClock::time_point> due = transmitter_.NextDue();
  if (!inbound_.empty())
    due = std::min(due.value_or(SimClock::time_point::max()),
                   inbound_.front().heardAt);
  if (hangupPending_ && !due) due = SimClock::now() + kUnreadPoll;
  timespec timeout{};
  if (due) timeout = Until(*due);
  const int ready = ppoll(&entry, 1, due ? &timeout : nullptr, &waitMask);
  if (ready < 0 && errno == EINTR) return true;
  if (ready < 0 || (entry.revents & (POLLERR | POLLNVAL)) != 0) {
    log_.Line("line failed: %s", std::strerror(errno));
    return false;
  }
  if ((entry.revents & POLLIN) != 0 && !ReadAvailable()) return false;
  HearDue(SimClock::now());
  SendDue(transmitter_, pty_, log_, "answer");
  if (hangupPending_ && transmitter_.empty() && ++unreadPolls_ > 1 &&
      (pty_.HostUnread() == 0 || unreadPolls_ > kUnreadPolls))
    HangUp();
  return true;
}

bool ServeLoop::ReadAvailable() {
  uint8_t buffer[kReadChunk];
  for (;;) {
    const ssize_t n = read(pty_.masterFd(), buffer, sizeof buffer);
    if (n > 0) {
      if (line_.pace)
        Arrive(buffer, static_cast<size_t>(n), SimClock::now());
      else
        Hear(buffer, static_cast<size_t>(n), pty_.HostLineRate());
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    log_.Line("line failed: %s", n == 0 ? "closed" : std::strerror(errno));
    return false;
  }
}

// The rate is looked up for every block as it is read: the host changes
// it between writes, and what it wrote before the change has already been
// read. A block takes its wire time at that rate, behind the blocks before.
void ServeLoop::Arrive(const uint8_t* bytes, size_t count,
                       SimClock::time_point now) {
  const uint32_t hostRate = pty_.HostLineRate();
  inbound_.push_back({wire_.Cross(count, hostRate, now), hostRate,
                      {bytes, bytes + count}});
}

void ServeLoop::HearDue(SimClock::time_point now) {
  while (!inbound_.empty() && inbound_.front().heardAt <= now) {
    const Inbound block = std::move(inbound_.front());
    inbound_.pop_front();
    Hear(block.bytes.data(), block.bytes.size(), block.hostRate);
  }
}

void ServeLoop::Hear(const uint8_t* bytes, size_t count, uint32_t hostRate) {
  if (hangupPending_) return;  // the adapter is being pulled out
  if (!TesterHears(hostRate, peer_.lineRate())) {
    log_.Line("not heard: %zu bytes at %u baud, tester at %u", count, hostRate,
              peer_.lineRate());
    receiver_.Reset();
    return;
  }
  receiver_.Feed(bytes, count);
}

void ServeLoop::Answer(const krp::RequestFrame& request) {
  log_.Line("> %s", DescribeRequest(request).c_str());
  ++framesHeard_;
  if (faults_.hangupAfter() != 0 && framesHeard_ >= faults_.hangupAfter())
    hangupPending_ = true;
  if (faults_.IsSilentOn(request)) {
    log_.Line("  silent on item %u.%u", request.item, request.instance);
    return;
  }
  // The answer leaves at the rate the request came at, even when the
  // request moves the tester to another.
  const uint32_t rate = peer_.lineRate();
  const SimClock::time_point now = SimClock::now();
  const auto sinceStart =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
  const PeerReply reply = peer_.Handle(request, sinceStart.count());
  if (reply.repeated) log_.Line("  request repeated: answered again");
  const SimClock::time_point due =
      now + std::chrono::milliseconds(line_.turnaroundMs);
  Send(reply.answer, due, rate);
  for (const LaterAnswer& later : reply.later)
    Send(later.frame, due + std::chrono::milliseconds(later.delayMs), rate);
}

void ServeLoop::Send(const krp::ResponseFrame& frame, SimClock::time_point at,
                     uint32_t rate) {
  std::string note;
  const std::vector<Emission> emissions = faults_.Shape(frame, note);
  std::string label = DescribeResponse(frame);
  if (!note.empty()) label += " [fault: " + note + "]";
  if (emissions.empty()) log_.Line("< %s", label.c_str());
  for (const Emission& emission : emissions)
    transmitter_.Queue(emission.characters,
                       at + std::chrono::milliseconds(emission.delayMs), rate,
                       label);
}

// As an adapter pulled out of its socket: the line and its device go.
void ServeLoop::HangUp() {
  log_.Line("line cut after %u frames", framesHeard_);
  transmitter_.Clear();
  inbound_.clear();
  pty_.Close();
  hungUp_ = true;
}

}  // namespace sim
