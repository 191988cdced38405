// The tester's side of the KRP protocol: one request in, its answer out.
// It keeps what a tester keeps between requests: whether a session is
// being started or is open, the rate its serial line runs at, the items,
// a save in progress, and the last request with its answer (a request the
// host sends again because our answer was lost is answered again, not
// carried out twice). It knows nothing of the line itself; the serving
// loop feeds it the frames that the tester would have heard.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config-tool/link/frame_codec.h"
#include "sim/item_store.h"

namespace sim {

struct PeerOptions {
  int startBaudIndex = 0;  // the rate the tester listens at when idle
  // The configuration password; none accepts any password field.
  std::optional<std::string> password;
  // Interim ACKs with which a save answers before its Final ACK, one every
  // saveStepMs (the first at once).
  unsigned interimAcks = 0;
  uint32_t saveStepMs = 100;
};

// An answer the tester sends on its own, delayMs after the first answer.
struct LaterAnswer {
  uint32_t delayMs;
  krp::ResponseFrame frame;
};

struct PeerReply {
  krp::ResponseFrame answer;
  std::vector<LaterAnswer> later;
  bool repeated = false;  // the answer to a resent request, given again
};

class TesterPeer {
 public:
  TesterPeer(ItemStore& store, PeerOptions options);

  // The answer to one request heard at nowMs (the tester's time, which a
  // save's progress is measured in). When a session start is accepted the
  // line rate changes at once: the answer still goes out, but the next
  // request is heard only at the new rate.
  PeerReply Handle(const krp::RequestFrame& request, uint64_t nowMs);

  // The rate of the tester's serial line, in baud.
  uint32_t lineRate() const;
  bool sessionOpen() const { return state_ == State::kOpen; }
  // Told of what a tester would show on its display (the clock being
  // set), for the log.
  void SetNoteSink(std::function<void(const std::string&)> sink) {
    note_ = std::move(sink);
  }

 private:
  enum class State { kIdle, kConfirming, kOpen };
  struct SaveRun {
    uint8_t sequence;
    uint64_t startMs;
  };

  krp::ResponseFrame Carry(const krp::RequestFrame& request, uint64_t nowMs,
                           std::vector<LaterAnswer>& later);
  krp::ResponseFrame StartSession(const krp::RequestFrame& request);
  krp::ResponseFrame Confirm(const krp::RequestFrame& request);
  krp::ResponseFrame Terminate(const krp::RequestFrame& request);
  krp::ResponseFrame Get(const krp::RequestFrame& request, ItemKind kind);
  krp::ResponseFrame Set(const krp::RequestFrame& request, ItemKind kind);
  krp::ResponseFrame Save(const krp::RequestFrame& request, uint64_t nowMs,
                          std::vector<LaterAnswer>& later);
  krp::ResponseFrame SaveProgress(uint8_t sequence, uint64_t nowMs) const;
  bool IsSaveRepeat(const krp::RequestFrame& request) const;
  bool PasswordMatches(const std::vector<uint8_t>& sessionData) const;
  void Note(const std::string& text) const;

  ItemStore& store_;
  PeerOptions options_;
  State state_ = State::kIdle;
  int baudIndex_;
  std::optional<SaveRun> save_;
  std::optional<krp::RequestFrame> lastRequest_;
  krp::ResponseFrame lastAnswer_;
  std::function<void(const std::string&)> note_;
};

}  // namespace sim
