/*
 * Helpers for tests that drive a TesterLink against the default simulated tester. Request and
 * AwaitFinal wrap Transact into a Reply holding its result, answer code and data, naming each
 * request the way the link's messages do. The Expect helpers check the default tester's identity
 * texts and item 12 integers, the exact rejection text for a fixed set of bad requests, and a save
 * that sends two Interim ACKs before its final one on one sequence number. ScriptedPrompt supplies
 * passwords from a list, one per ask.
 */
#include "tests/link/link_requests.h"

#include <algorithm>
#include <cstdio>

#include "config-tool/model/item_catalogue.h"

namespace simtest {
namespace {

// Each reply's data is read into a stack buffer of this size.
constexpr size_t kCapacity = 250;

}  // namespace

bool ScriptedPrompt::AskPassword(std::string& entered) {
  // asked_ counts every ask, even past the end of the list. Running out of answers, or an empty
  // entry, makes the prompt return false.
  const size_t turn = static_cast<size_t>(asked_++);
  if (turn >= answers_.size() || !answers_[turn]) return false;
  entered = *answers_[turn];
  return true;
}

std::string RequestName(uint8_t command, uint8_t item, uint8_t instance) {
  if (command == krp::kSaveConfiguration) return "save system configuration";
  if (command == krp::kSetStruct && item == model::kDateTimeItem)
    return "set date and time";
  const model::CatalogueEntry* row = model::FindCatalogueEntry(item);
  char name[128];
  // An even command is named a get and an odd one a set; an item missing from the catalogue is
  // named "item". For example, a get of item 12 instance 3 gives "get <shortName> (instance
  // 12.3)".
  std::snprintf(name, sizeof name, "%s %s (instance %u.%u)",
                command % 2 == 0 ? "get" : "set", row ? row->shortName : "item",
                item, instance);
  return name;
}

Reply Request(krp::TesterLink& link, uint8_t command, uint8_t item,
              uint8_t instance, const Bytes& data, bool refusalIsFailure) {
  Reply reply;
  uint8_t response[kCapacity];
  uint32_t length = 0;
  reply.result = link.Transact(
      command, item, instance,
      data.empty() ? krp::TesterLink::kEmptyData : data.data(), data.size(),
      reply.code, response, sizeof response, length,
      RequestName(command, item, instance).c_str(), refusalIsFailure);
  // Data is copied only on success; on failure, the Reply keeps the result and code only.
  if (reply.result == 0) reply.data.assign(response, response + length);
  return reply;
}

Reply AwaitFinal(krp::TesterLink& link, uint8_t command) {
  Reply reply;
  uint8_t response[kCapacity];
  uint32_t length = 0;
  // No data, item and instance 0, and refusalIsFailure false, so an Interim ACK comes back as an
  // answer rather than a refusal.
  reply.result = link.Transact(command, 0, 0, nullptr, 0, reply.code, response,
                               sizeof response, length,
                               RequestName(command, 0, 0).c_str(), false);
  if (reply.result == 0) reply.data.assign(response, response + length);
  return reply;
}

std::string TextOf(const Bytes& value) {
  // The text up to the first zero byte, or the whole value when there is none.
  return std::string(value.begin(),
                     std::find(value.begin(), value.end(), uint8_t{0}));
}

std::string Rejection(const std::string& requestName, const char* reason) {
  return "The PAT tester rejected the '" + requestName + "' request.\r\n\r\n" +
         reason;
}

void ExpectDefaultIdentity(krp::TesterLink& link) {
  const struct {
    uint8_t item;
    const char* text;
  } texts[] = {{0, "V4.12.03"}, {1, "PCB 712-B"}, {2, "KT20318475"}};
  for (const auto& expected : texts) {
    const Reply reply = Request(link, krp::kGetText, expected.item, 0);
    ASSERT_EQ(reply.result, 0u) << link.messageText();
    EXPECT_EQ(TextOf(reply.data), expected.text);
  }
  // Expected integers for item 12, instances 0 to 3 in order.
  const Bytes oem[] = {{3}, {7}, {1}, {12}};
  for (uint8_t instance = 0; instance < 4; ++instance) {
    const Reply reply = Request(link, krp::kGetInteger, 12, instance);
    ASSERT_EQ(reply.result, 0u) << link.messageText();
    EXPECT_EQ(reply.data, oem[instance]);
  }
}

void ExpectDefaultTesterRefusals(krp::TesterLink& link) {
  const struct {
    uint8_t command, item, instance;
    Bytes data;
    const char* reason;
  } cases[] = {
      {0x30, 0, 0, {}, "Unknown KRP protocol command"},
      {krp::kGetInteger, 69, 0, {}, "The item identifier is unknown"},
      {krp::kGetInteger,
       20,
       0,
       {},
       "The item instance doesn't exist (instance number is too large)"},
      {krp::kGetText,
       21,
       5,
       {},
       "The item instance doesn't exist (instance number is too large)"},
      {krp::kGetInteger,
       0,
       0,
       {},
       "The command/item combination is incorrect (eg attempt to set a "
       "string with an integer value)"},
      {krp::kSetInteger,
       21,
       0,
       {'A', 0},
       "The command/item combination is incorrect (eg attempt to set a "
       "string with an integer value)"},
      {krp::kSetStruct,
       11,
       0,
       {0x07, 0xE9, 3, 7, 14, 5},
       "Too much string data, wrong number of strings, or incorrect number "
       "of bytes (eg float or struct)"},
  };
  for (const auto& c : cases) {
    const std::string name = RequestName(c.command, c.item, c.instance);
    SCOPED_TRACE(name);
    const Reply reply = Request(link, c.command, c.item, c.instance, c.data);
    EXPECT_EQ(reply.result, 5u);  // ERROR_ACCESS_DENIED: refused
    EXPECT_EQ(reply.code, krp::kNak);
    EXPECT_EQ(link.messageText(), Rejection(name, c.reason));
  }
}

void ExpectSaveWithTwoInterimAcks(krp::TesterLink& link) {
  // With refusalIsFailure false, an Interim ACK comes back with result 0.
  Reply reply = Request(link, krp::kSaveConfiguration, 0, 0, {}, false);
  ASSERT_EQ(reply.result, 0u) << link.messageText();
  EXPECT_EQ(reply.code, krp::kInterimAck);
  const uint8_t sequence = link.sequence();
  reply = AwaitFinal(link, krp::kSaveConfiguration);
  ASSERT_EQ(reply.result, 0u) << link.messageText();
  EXPECT_EQ(reply.code, krp::kInterimAck);
  reply = AwaitFinal(link, krp::kSaveConfiguration);
  ASSERT_EQ(reply.result, 0u) << link.messageText();
  EXPECT_EQ(reply.code, krp::kFinalAck);
  // Waiting for the later answers does not move the sequence number.
  EXPECT_EQ(link.sequence(), sequence);
  // Taken as an ordinary answer, an Interim ACK is a refusal.
  reply = Request(link, krp::kSaveConfiguration, 0, 0, {}, true);
  EXPECT_EQ(reply.result, 5u);
  EXPECT_EQ(link.messageText(),
            Rejection("save system configuration", "Interim ACK"));
  // The save still carries on after the refusal, answering two more times.
  EXPECT_EQ(AwaitFinal(link, krp::kSaveConfiguration).code, krp::kInterimAck);
  EXPECT_EQ(AwaitFinal(link, krp::kSaveConfiguration).code, krp::kFinalAck);
}

}  // namespace simtest
