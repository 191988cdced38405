/*
 * A fake tester that sits between the scripted port and a simulated tester peer over an item
 * store. The constructor seeds the clock value, builds the store and peer, then hooks the port.
 * Each request is first logged if it is a new set. Scripted faults may then answer it. A session
 * start rebuilds the store from the test's current settings. Everything else goes to the peer,
 * whose answer is sent back. Store answers are spread out by queued silent reads. A set the peer
 * accepted is copied back into values, which is the state Restart and KeepTakenValue share across
 * sessions.
 */
#include "tests/model/fake_tester.h"

#include <gtest/gtest.h>

#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"
#include "config-tool/model/item_catalogue.h"

namespace test {
namespace {

// Each queued silence stands for one read step, so storeSilence and the store delays are turned
// into counts of silences at this step.
constexpr uint32_t kReadStepMs = 100;  // one silent read of the port

bool IsGet(uint8_t command) {
  return command == krp::kGetText || command == krp::kGetInteger ||
         command == krp::kGetStruct;
}

bool IsSet(uint8_t command) {
  return command == krp::kSetText || command == krp::kSetInteger ||
         command == krp::kSetStruct;
}

}  // namespace

// The clock value is seeded before Restart so the first store holds it. The request hook is
// installed last, once peer_ exists.
FakeTester::FakeTester(ScriptedPort& port, FakeClock& clock)
    : port_(port), clock_(clock) {
  values[{model::kDateTimeItem, 0}] = {0x07, 0xE9, 1, 1, 0, 0, 0};
  Restart();
  port_.onRequest = [this](const krp::RequestFrame& r) { OnRequest(r); };
}

void FakeTester::OnRequest(const krp::RequestFrame& request) {
  // Retries reuse their sequence number, so comparing with the last logged write keeps each set
  // once. A set answered by a scripted fault is still logged.
  if (IsSet(request.command) &&
      (writes.empty() || writes.back().sequence != request.sequence))
    writes.push_back(request);
  // Scripted faults win over the simulator, even for a request the peer would refuse. Such
  // requests are never passed on.
  if (AnswerAsScripted(request)) return;
  // The store is rebuilt before the peer sees the session start, so the session meets whatever
  // values and options the test holds now.
  if (request.command == krp::kSessionStart) Restart();
  const sim::PeerReply reply = peer_->Handle(request, clock_.now);
  if (request.command == krp::kSaveConfiguration) {
    // A reminder repeats an earlier store request and is not counted again.
    if (!reply.repeated) ++stores;
    SendStoreAnswers(reply);
    return;
  }
  Send(reply.answer);
  // Runs only after the answer is sent and only for sets, keeping whatever the store now holds
  // under that key.
  if (IsSet(request.command)) KeepTakenValue(request);
}

bool FakeTester::AnswerAsScripted(const krp::RequestFrame& request) {
  // Only item gets and sets can be scripted. A true result means the request is handled, silence
  // included.
  if (!IsGet(request.command) && !IsSet(request.command)) return false;
  const ItemKey key{request.item, request.instance};
  if (silentOn.count(key) != 0) return true;
  if (lateNakFiveOn.count(key) != 0) {
    // The answer carries the previous sequence number. The uint8_t cast makes sequence 0 answer as
    // 255.
    port_.Answer(static_cast<uint8_t>(request.sequence - 1), krp::kNak,
                 {krp::kNakNoSuchInstance});
  } else if (const auto nak = nakOn.find(key); nak != nakOn.end()) {
    port_.Answer(request.sequence, krp::kNak, nak->second);
  } else if (const auto ack = ackOn.find(key); ack != ackOn.end()) {
    port_.Answer(request.sequence, krp::kFinalAck, ack->second);
  } else {
    return false;
  }
  return true;
}

// Each session start meets the tester as the test has set it up by then.
void FakeTester::Restart() {
  // A fresh store drops every value taken in the last session that did not make it into values.
  store_ = sim::ItemStore();
  // The counter is unsigned, not uint8_t, so the loop can reach 0xFF and still end. Every item
  // starts out known.
  for (unsigned item = 0; item <= 0xFF; ++item)
    store_.Declare(static_cast<uint8_t>(item));
  for (const auto& [key, value] : values) {
    // A value too long for the store fails the test but does not stop the others loading.
    if (!store_.Put(key.first, key.second, value))
      ADD_FAILURE() << "the value of " << int{key.first} << "."
                    << int{key.second} << " is longer than a tester keeps";
  }
  // Forgetting comes after the values are put, so an unknown item stays unknown even if values
  // holds data for it.
  for (uint8_t item : unknownItems) store_.Forget(item);
  sim::PeerOptions options;  // no password: any is taken
  options.interimAcks = static_cast<unsigned>(interimAcks);
  // For example, a storeSilence of 3 gives 300 ms between store answers.
  options.saveStepMs = static_cast<uint32_t>(storeSilence) * kReadStepMs;
  // emplace replaces the previous session's peer with one over the rebuilt store.
  peer_.emplace(store_, options);
}

// A value the tester took is there for the next session too.
void FakeTester::KeepTakenValue(const krp::RequestFrame& set) {
  // If the store holds nothing under the set's key, values is left unchanged.
  const std::vector<uint8_t>* value = nullptr;
  if (store_.Find(set.item, set.instance, &value) ==
      sim::ItemStore::Lookup::kFound)
    values[{set.item, set.instance}] = *value;
}

// The store's first answer at once, each later one after the silent read
// steps that make up its delay.
void FakeTester::SendStoreAnswers(const sim::PeerReply& reply) {
  SendStoreAnswer(reply.answer);
  // queuedMs adds up across all later answers, so each delayMs counts from the first answer.
  // Delays of 250 and 300 queue three silences, the second answer, then nothing more, because
  // queuedMs is already 300, then the third answer.
  uint32_t queuedMs = 0;
  for (const sim::LaterAnswer& later : reply.later) {
    for (; queuedMs < later.delayMs; queuedMs += kReadStepMs)
      port_.QueueSilence();
    SendStoreAnswer(later.frame);
  }
}

void FakeTester::SendStoreAnswer(const krp::ResponseFrame& frame) {
  // Interim ACKs and NAKs pass through unchanged. Only a Final ACK is replaced by the scripted
  // code and data or left out. The peer's own Final ACK data is never sent, even with the default
  // code.
  if (frame.code != krp::kFinalAck) return Send(frame);
  if (finalStoreMissing) return;
  Send({frame.sequence, finalStoreCode, finalStoreData});
}

void FakeTester::Send(const krp::ResponseFrame& frame) {
  port_.Answer(frame.sequence, frame.code, frame.data);
}

}  // namespace test
