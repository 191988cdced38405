// A tester on the scripted port, for the transfers' tests. What it answers
// is what tester-sim answers: the simulator's tester (sim::TesterPeer over
// a sim::ItemStore) hears every request, so the session with or without a
// password, NAK 4 for unknown items and NAK 5 past the last instance, the
// sets it takes or refuses and the Interim ACKs before a store's final
// answer are the simulator's own. A test sets up the tester's items and
// settings, and scripts on top the faults a tester on a real line shows:
// an answer of its choice to one request, silence, a late answer to the
// request before, a store that never answers finally or answers otherwise.
// The line itself is not modelled: the tester hears the host at any rate.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "config-tool/link/frame_codec.h"
#include "sim/item_store.h"
#include "sim/tester_peer.h"
#include "tests/lib/scripted_port.h"

namespace test {

using ItemKey = std::pair<uint8_t, uint8_t>;  // item, instance

class FakeTester {
 public:
  FakeTester(ScriptedPort& port, FakeClock& clock);

  // The tester as the next session finds it (each session start takes
  // these anew). Item values by item and instance; a value the tester took
  // from a set shows here too. Every item that is not unknown is known: an
  // item without a value answers NAK 5 from instance 0 on. It holds its
  // clock (item 11, instance 0) from the start.
  std::map<ItemKey, std::vector<uint8_t>> values;
  std::set<uint8_t> unknownItems;  // answered with NAK 4
  // The store request: this many Interim ACKs before its final answer,
  // each answer storeSilence silent reads (of 100 ms) after the one before.
  int interimAcks = 0;
  int storeSilence = 0;

  // Scripted answers to item requests (gets and sets), in this order of
  // precedence; the tester does not carry out a request it answers so.
  std::set<ItemKey> silentOn;  // never answered
  // Answered only by a late NAK 5 under the previous sequence number (the
  // tester repeating its answer to the request before), then silence.
  std::set<ItemKey> lateNakFiveOn;
  // Answered with a NAK carrying these bytes.
  std::map<ItemKey, std::vector<uint8_t>> nakOn;
  // Answered with a Final ACK carrying these bytes, whatever the tester
  // would have answered.
  std::map<ItemKey, std::vector<uint8_t>> ackOn;
  // The store's final answer: this one in place of its Final ACK, or none
  // at all when finalStoreMissing (the tester falls silent after its
  // Interim ACKs, also to the host's reminders).
  uint8_t finalStoreCode = krp::kFinalAck;
  std::vector<uint8_t> finalStoreData;
  bool finalStoreMissing = false;

  // What the tester was sent.
  // Value and clock writes, each once however often it was sent.
  std::vector<krp::RequestFrame> writes;
  int stores = 0;  // store requests, without their reminders

 private:
  void OnRequest(const krp::RequestFrame& request);
  bool AnswerAsScripted(const krp::RequestFrame& request);
  void Restart();
  void KeepTakenValue(const krp::RequestFrame& set);
  void SendStoreAnswers(const sim::PeerReply& reply);
  void SendStoreAnswer(const krp::ResponseFrame& frame);
  void Send(const krp::ResponseFrame& frame);

  ScriptedPort& port_;
  FakeClock& clock_;
  sim::ItemStore store_;
  std::optional<sim::TesterPeer> peer_;
};

}  // namespace test
