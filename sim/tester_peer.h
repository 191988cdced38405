// The tester's side of the KRP protocol: one request in, one answer out.
// It keeps what a tester keeps between requests: whether a session is
// being started or is open, the rate its serial line runs at, and the
// items. It knows nothing of the line itself; the serving loop feeds it the
// frames that the tester would have heard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config-tool/link/frame_codec.h"
#include "sim/item_store.h"

namespace sim {

struct PeerOptions {
  int startBaudIndex = 0;  // the rate the tester listens at when idle
  // The configuration password; none accepts any password field.
  std::optional<std::string> password;
};

class TesterPeer {
 public:
  TesterPeer(ItemStore& store, PeerOptions options);

  // The answer to one request. When a session start is accepted the line
  // rate changes at once: the answer still goes out, but the next request
  // is heard only at the new rate.
  krp::ResponseFrame Handle(const krp::RequestFrame& request);

  // The rate of the tester's serial line, in baud.
  uint32_t lineRate() const;
  bool sessionOpen() const { return state_ == State::kOpen; }

 private:
  enum class State { kIdle, kConfirming, kOpen };

  krp::ResponseFrame StartSession(const krp::RequestFrame& request);
  krp::ResponseFrame Confirm(const krp::RequestFrame& request);
  krp::ResponseFrame Terminate(const krp::RequestFrame& request);
  krp::ResponseFrame Get(const krp::RequestFrame& request, ItemKind kind);
  krp::ResponseFrame Set(const krp::RequestFrame& request, ItemKind kind);
  bool PasswordMatches(const std::vector<uint8_t>& sessionData) const;

  ItemStore& store_;
  PeerOptions options_;
  State state_ = State::kIdle;
  int baudIndex_;
};

}  // namespace sim
