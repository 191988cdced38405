#include "sim/tester_peer.h"

#include <cstring>

#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"

namespace sim {
namespace {

// Session-start data: 0, the baud index to move to, the scramble start,
// then the 11-byte password field.
constexpr size_t kSessionStartSize = 14;
constexpr size_t kBaudIndexOffset = 1;
constexpr size_t kScrambleStartOffset = 2;
constexpr size_t kPasswordOffset = 3;
constexpr size_t kPasswordFieldSize = 11;

krp::ResponseFrame Ack(const krp::RequestFrame& request,
                       std::vector<uint8_t> data = {}) {
  return {request.sequence, krp::kFinalAck, std::move(data)};
}

krp::ResponseFrame Nak(const krp::RequestFrame& request, uint8_t reason) {
  return {request.sequence, krp::kNak, {reason}};
}

uint8_t NakFor(ItemStore::Lookup lookup) {
  return lookup == ItemStore::Lookup::kUnknownItem ? krp::kNakUnknownItem
                                                   : krp::kNakNoSuchInstance;
}

bool IsBaudIndex(int index) { return index >= 0 && index <= 2; }

}  // namespace

TesterPeer::TesterPeer(ItemStore& store, PeerOptions options)
    : store_(store),
      options_(std::move(options)),
      baudIndex_(options_.startBaudIndex) {}

uint32_t TesterPeer::lineRate() const {
  return krp::BaudRateForIndex(baudIndex_);
}

krp::ResponseFrame TesterPeer::Handle(const krp::RequestFrame& request) {
  if (request.command == krp::kSessionStart) return StartSession(request);
  if (request.command == krp::kSessionConfirm) return Confirm(request);
  if (state_ != State::kOpen) return Nak(request, krp::kNakSessionNotStarted);
  switch (request.command) {
    case krp::kSessionTermination:
      return Terminate(request);
    case krp::kGetText:
    case krp::kGetInteger:
    case krp::kGetStruct:
      return Get(request, static_cast<ItemKind>(request.command));
    case krp::kSetText:
    case krp::kSetInteger:
    case krp::kSetStruct:
      return Set(request, static_cast<ItemKind>(request.command - 1));
    case krp::kSaveConfiguration:
      return Ack(request);
    default:
      return Nak(request, krp::kNakUnknownCommand);
  }
}

// A start is taken in any state: a host that lost our confirmation probes
// again from the beginning.
krp::ResponseFrame TesterPeer::StartSession(const krp::RequestFrame& request) {
  if (request.data.size() != kSessionStartSize)
    return Nak(request, krp::kNakBadDataSize);
  if (!PasswordMatches(request.data))
    return Nak(request, krp::kNakPasswordIncorrect);
  const int next = request.data[kBaudIndexOffset];
  baudIndex_ = IsBaudIndex(next) ? next : 0;
  state_ = State::kConfirming;
  return Ack(request);
}

krp::ResponseFrame TesterPeer::Confirm(const krp::RequestFrame& request) {
  // A repeated confirmation (our first answer was lost) is answered again.
  if (state_ == State::kIdle) return Nak(request, krp::kNakSessionNotStarted);
  state_ = State::kOpen;
  return Ack(request);
}

// Out of the session the tester listens at its own rate again.
krp::ResponseFrame TesterPeer::Terminate(const krp::RequestFrame& request) {
  state_ = State::kIdle;
  baudIndex_ = options_.startBaudIndex;
  return Ack(request);
}

bool TesterPeer::PasswordMatches(const std::vector<uint8_t>& data) const {
  if (!options_.password) return true;
  uint8_t field[kPasswordFieldSize];
  std::memcpy(field, data.data() + kPasswordOffset, sizeof field);
  krp::ScramblePasswordField(field, data[kScrambleStartOffset]);
  const size_t length =
      strnlen(reinterpret_cast<const char*>(field), sizeof field);
  return std::string(reinterpret_cast<const char*>(field), length) ==
         *options_.password;
}

krp::ResponseFrame TesterPeer::Get(const krp::RequestFrame& request,
                                   ItemKind kind) {
  const std::vector<uint8_t>* value = nullptr;
  const ItemStore::Lookup lookup =
      store_.Find(request.item, request.instance, &value);
  if (lookup == ItemStore::Lookup::kUnknownItem)
    return Nak(request, krp::kNakUnknownItem);
  if (store_.KindOf(request.item) != kind)
    return Nak(request, krp::kNakWrongCommandForItem);
  if (lookup != ItemStore::Lookup::kFound) return Nak(request, NakFor(lookup));
  return Ack(request, *value);
}

krp::ResponseFrame TesterPeer::Set(const krp::RequestFrame& request,
                                   ItemKind kind) {
  if (!store_.Knows(request.item)) return Nak(request, krp::kNakUnknownItem);
  if (store_.KindOf(request.item) != kind)
    return Nak(request, krp::kNakWrongCommandForItem);
  if (request.data.empty() || request.data.size() > kMaxValueBytes)
    return Nak(request, krp::kNakBadDataSize);
  const ItemStore::Lookup lookup =
      store_.Replace(request.item, request.instance, request.data);
  if (lookup != ItemStore::Lookup::kFound) return Nak(request, NakFor(lookup));
  return Ack(request);
}

}  // namespace sim
