/*
 * Plays the tester behind a ScriptedPort. The constructor hooks OnRequest into the port, so each
 * request frame the link writes is answered at once by queueing response frames on the port's
 * reads. Session requests are acked, and the start only when the password matches. Gets are served
 * from the public tables, and stores answer with a scripted run of Interim ACKs and silences.
 * Every other command is taken as a write, which updates the value table and is logged.
 */
#include "tests/unit/model/fake_tester.h"

#include <cstring>

#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"

namespace test {

FakeTester::FakeTester(ScriptedPort& port) : port_(port) {
  port_.onRequest = [this](const krp::RequestFrame& r) { OnRequest(r); };
}

// The field is 11 bytes from offset 3 of the request data, unscrambled with data[2] as the key.
// Byte 10 is then set to 0, so at most 10 characters are compared with password.
bool FakeTester::AcceptsPassword(const krp::RequestFrame& start) const {
  if (password.empty()) return true;
  uint8_t field[11];
  std::memcpy(field, start.data.data() + 3, sizeof field);
  krp::ScramblePasswordField(field, start.data[2]);
  field[10] = 0;
  return password == reinterpret_cast<const char*>(field);
}

void FakeTester::OnRequest(const krp::RequestFrame& r) {
  switch (r.command) {
    case krp::kSessionStart:
      if (AcceptsPassword(r))
        port_.Answer(r.sequence, krp::kFinalAck);
      else
        port_.Answer(r.sequence, krp::kNak, {krp::kNakPasswordIncorrect});
      return;
    case krp::kSessionConfirm:
    case krp::kSessionTermination:
      port_.Answer(r.sequence, krp::kFinalAck);
      return;
    case krp::kGetText:
    case krp::kGetInteger:
    case krp::kGetStruct:
      AnswerGet(r);
      return;
    // lastStoreSequence_ starts at -1, so the first store request is answered, while a repeat
    // under the same number adds no second set of answers.
    case krp::kSaveConfiguration:
      // A reminder in wait mode repeats the sequence number; its answers
      // are already on their way.
      if (r.sequence != lastStoreSequence_) AnswerStore(r);
      return;
    default:
      AnswerWrite(r);
  }
}

void FakeTester::AnswerGet(const krp::RequestFrame& r) {
  const ItemKey key{r.item, r.instance};
  if (silentOn.count(key) != 0) return;
  if (lateNakFiveOn.count(key) != 0) {
    // The sequence number wraps as a byte, so a get sent under sequence 0 gets its late NAK under
    // 255.
    port_.Answer(static_cast<uint8_t>(r.sequence - 1), krp::kNak,
                 {krp::kNakNoSuchInstance});
  } else if (const auto nak = nakOn.find(key); nak != nakOn.end()) {
    port_.Answer(r.sequence, krp::kNak, nak->second);
  } else if (unknownItems.count(r.item) != 0) {
    port_.Answer(r.sequence, krp::kNak, {krp::kNakUnknownItem});
  } else if (const auto value = values.find(key); value != values.end()) {
    port_.Answer(r.sequence, krp::kFinalAck, value->second);
  } else {
    port_.Answer(r.sequence, krp::kNak, {krp::kNakNoSuchInstance});
  }
}

void FakeTester::AnswerWrite(const krp::RequestFrame& r) {
  // A retry under the same sequence number is logged once but answered again, and a silent or
  // refused write is still logged.
  if (writes.empty() || writes.back().sequence != r.sequence)
    writes.push_back(r);
  const ItemKey key{r.item, r.instance};
  if (silentOn.count(key) != 0) return;
  if (const auto nak = nakOn.find(key); nak != nakOn.end()) {
    port_.Answer(r.sequence, krp::kNak, nak->second);
    return;
  }
  values[key] = r.data;
  port_.Answer(r.sequence, krp::kFinalAck);
}

void FakeTester::AnswerStore(const krp::RequestFrame& r) {
  ++stores;
  lastStoreSequence_ = r.sequence;
  // With interimAcks 2 and storeSilence 3, the reads queue Interim, three silences, Interim, three
  // silences, final answer. With interimAcks 0 the final answer comes at once, with no silence
  // before it.
  for (int i = 0; i < interimAcks; ++i) {
    if (i > 0) QueueStoreSilence();
    port_.Answer(r.sequence, krp::kInterimAck);
  }
  if (finalStoreMissing) return;
  if (interimAcks > 0) QueueStoreSilence();
  port_.Answer(r.sequence, finalStoreCode, finalStoreData);
}

void FakeTester::QueueStoreSilence() {
  for (int s = 0; s < storeSilence; ++s) port_.QueueSilence();
}

}  // namespace test
