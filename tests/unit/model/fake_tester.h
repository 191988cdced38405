// A tester on the scripted port, for the transfers' tests: it starts a
// session at any rate (with a password when one is set), serves item values
// from a table, answers NAK 4 for unknown items and NAK 5 past the last
// instance, takes or refuses writes, answers the store request with Interim
// ACKs before its Final ACK, and stays silent where it is told to.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config-tool/link/frame_codec.h"
#include "tests/unit/scripted_port.h"

namespace test {

using ItemKey = std::pair<uint8_t, uint8_t>;  // item, instance

class FakeTester {
 public:
  explicit FakeTester(ScriptedPort& port);

  // Item values by item and instance. An item that has no value and is not
  // unknown answers NAK 5 from instance 0 on.
  std::map<ItemKey, std::vector<uint8_t>> values;
  std::set<uint8_t> unknownItems;  // answered with NAK 4
  // Requests (gets or writes) answered with a NAK carrying these bytes.
  std::map<ItemKey, std::vector<uint8_t>> nakOn;
  std::set<ItemKey> silentOn;  // requests that are never answered
  // Gets answered only by a late NAK 5 under the previous sequence number
  // (the tester repeating its answer to the request before), then silence.
  std::set<ItemKey> lateNakFiveOn;
  std::string password;  // empty: any password is taken

  // The store request: at once this many Interim ACKs, then the final
  // answer (a Final ACK unless changed, none when finalStoreMissing), each
  // answer after the first one storeSilence silent reads (of 100 ms) later.
  int interimAcks = 0;
  int storeSilence = 0;
  uint8_t finalStoreCode = krp::kFinalAck;
  std::vector<uint8_t> finalStoreData;
  bool finalStoreMissing = false;

  // What the tester was sent.
  // Value and clock writes, each once however often it was sent.
  std::vector<krp::RequestFrame> writes;
  int stores = 0;

 private:
  void OnRequest(const krp::RequestFrame& request);
  void AnswerGet(const krp::RequestFrame& request);
  void AnswerWrite(const krp::RequestFrame& request);
  void AnswerStore(const krp::RequestFrame& request);
  void QueueStoreSilence();
  bool AcceptsPassword(const krp::RequestFrame& start) const;

  ScriptedPort& port_;
  int lastStoreSequence_ = -1;
};

}  // namespace test
