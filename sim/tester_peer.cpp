#include "sim/tester_peer.h"

#include <cstring>

#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"
#include "config-tool/model/item_catalogue.h"
#include "sim/set_rules.h"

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

bool SameRequest(const krp::RequestFrame& a, const krp::RequestFrame& b) {
  return a.sequence == b.sequence && a.command == b.command &&
         a.item == b.item && a.instance == b.instance && a.data == b.data;
}

// A command of one kind for an item of another. Items the catalogue does
// not know take any kind.
bool WrongKind(uint8_t item, ItemKind commandKind) {
  const ItemKind itemKind = KindOfItem(item);
  return itemKind != ItemKind::kAny && itemKind != commandKind;
}

}  // namespace

TesterPeer::TesterPeer(ItemStore& store, PeerOptions options)
    : store_(store),
      options_(std::move(options)),
      baudIndex_(options_.startBaudIndex) {}

uint32_t TesterPeer::lineRate() const {
  return krp::BaudRateForIndex(baudIndex_);
}

void TesterPeer::Note(const std::string& text) const {
  if (note_) note_(text);
}

// A request sent again with its sequence number (our answer was lost or
// late) is answered as before without being carried out again; a save
// that is asked again tells how far it has got.
PeerReply TesterPeer::Handle(const krp::RequestFrame& request, uint64_t nowMs) {
  if (IsSaveRepeat(request))
    return {SaveProgress(request.sequence, nowMs), {}, true};
  if (lastRequest_ && SameRequest(*lastRequest_, request))
    return {lastAnswer_, {}, true};
  PeerReply reply;
  reply.answer = Carry(request, nowMs, reply.later);
  lastRequest_ = request;
  lastAnswer_ = reply.answer;
  return reply;
}

krp::ResponseFrame TesterPeer::Carry(const krp::RequestFrame& request,
                                     uint64_t nowMs,
                                     std::vector<LaterAnswer>& later) {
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
      return Save(request, nowMs, later);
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
  if (WrongKind(request.item, kind))
    return Nak(request, krp::kNakWrongCommandForItem);
  if (lookup != ItemStore::Lookup::kFound) return Nak(request, NakFor(lookup));
  return Ack(request, *value);
}

// Sets reach only the instances the tester has; it makes no new ones.
krp::ResponseFrame TesterPeer::Set(const krp::RequestFrame& request,
                                   ItemKind kind) {
  const std::vector<uint8_t>* current = nullptr;
  const ItemStore::Lookup lookup =
      store_.Find(request.item, request.instance, &current);
  if (lookup == ItemStore::Lookup::kUnknownItem)
    return Nak(request, krp::kNakUnknownItem);
  if (WrongKind(request.item, kind))
    return Nak(request, krp::kNakWrongCommandForItem);
  if (lookup != ItemStore::Lookup::kFound) return Nak(request, NakFor(lookup));
  if (const uint8_t reason =
          CheckSetValue(request.item, kind, *current, request.data))
    return Nak(request, reason);
  store_.Replace(request.item, request.instance,
                 StoredValue(kind, *current, request.data));
  if (request.item == model::kDateTimeItem && request.instance == 0)
    Note("clock set to " + DateTimeText(request.data));
  return Ack(request);
}

// The save answers at once and then on its own, every step, until its
// Final ACK. A save with Interim ACKs starts with one, even when its steps
// take no time.
krp::ResponseFrame TesterPeer::Save(const krp::RequestFrame& request,
                                    uint64_t nowMs,
                                    std::vector<LaterAnswer>& later) {
  save_ = SaveRun{request.sequence, nowMs};
  for (unsigned step = 1; step <= options_.interimAcks; ++step) {
    const uint8_t code =
        step < options_.interimAcks ? krp::kInterimAck : krp::kFinalAck;
    later.push_back({step * options_.saveStepMs, {request.sequence, code, {}}});
  }
  Note("configuration saved");
  const uint8_t first =
      options_.interimAcks == 0 ? krp::kFinalAck : krp::kInterimAck;
  return {request.sequence, first, {}};
}

krp::ResponseFrame TesterPeer::SaveProgress(uint8_t sequence,
                                            uint64_t nowMs) const {
  const uint64_t takes =
      static_cast<uint64_t>(options_.interimAcks) * options_.saveStepMs;
  const bool done =
      options_.interimAcks == 0 || nowMs - save_->startMs >= takes;
  return {sequence, done ? krp::kFinalAck : krp::kInterimAck, {}};
}

// The host polls a running save with a bare save request under the save's
// own sequence number.
bool TesterPeer::IsSaveRepeat(const krp::RequestFrame& request) const {
  return save_ && state_ == State::kOpen &&
         request.command == krp::kSaveConfiguration &&
         request.sequence == save_->sequence;
}

}  // namespace sim
