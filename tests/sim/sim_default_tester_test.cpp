// The simulated tester's items: the built-in tester read the way a load
// reads it, row by row from the catalogue; and the items shaped by
// --items, --bare-board and --unknown, written back by --state-out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "config-tool/link/response_text.h"
#include "config-tool/link/tester_link.h"
#include "config-tool/model/cfg_format.h"
#include "config-tool/model/item_catalogue.h"
#include "sim/tester_items.h"
#include "sim/tester_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A tester with an open session, asked as a load asks.
class ItemsTest : public ::testing::Test {
 protected:
  void Start(const sim::ItemsOptions& options) {
    std::string error;
    ASSERT_TRUE(sim::LoadTesterItems(options, store, error)) << error;
    peer = std::make_unique<sim::TesterPeer>(store, sim::PeerOptions{});
    Ask(krp::kSessionStart, 0, 0, Bytes(14, 0));
    ASSERT_EQ(Ask(krp::kSessionConfirm, 0, 0).code, krp::kFinalAck);
  }

  krp::ResponseFrame Ask(uint8_t command, uint8_t item, uint8_t instance,
                         Bytes data = {}) {
    return peer->Handle({++sequence, command, item, instance, data}, 0).answer;
  }

  // The instances a load reads of a row: up to its highest, or to the
  // first NAK (whose reason is kept).
  std::vector<Bytes> ReadRow(const model::CatalogueEntry& row,
                             uint8_t& stopReason) {
    std::vector<Bytes> values;
    stopReason = 0;
    for (unsigned instance = 0; instance <= row.highestInstance; ++instance) {
      const krp::ResponseFrame answer =
          Ask(row.getCommand, row.item, static_cast<uint8_t>(instance));
      if (answer.code != krp::kFinalAck) {
        stopReason = answer.data.empty() ? 0xFF : answer.data[0];
        break;
      }
      values.push_back(answer.data);
    }
    return values;
  }

  sim::ItemStore store;
  std::unique_ptr<sim::TesterPeer> peer;
  uint8_t sequence = 0;
};

std::string TextOf(const Bytes& value) {
  return std::string(value.begin(),
                     std::find(value.begin(), value.end(), uint8_t{0}));
}

TEST_F(ItemsTest, DefaultTesterAnswersEveryCatalogueRow) {
  Start({});
  // Rows whose load ends on purpose before a value, and why.
  const std::map<uint8_t, uint8_t> absent = {
      {20, krp::kNakNoSuchInstance},  // no user record selected
      {69, krp::kNakUnknownItem},     // no transfer printer
      {13, krp::kNakUnknownItem},     // not a bare-board tester
  };
  // Instance counts that the model's tests rely on.
  const std::map<uint8_t, size_t> counts = {
      {12, 4}, {21, 5}, {22, 5}, {23, 5}, {24, 5},
      {31, 3}, {33, 8}, {42, 2}, {63, 2},
  };
  for (const model::CatalogueEntry& row : model::CatalogueRows()) {
    SCOPED_TRACE("item " + std::to_string(row.item));
    uint8_t stopReason = 0;
    const std::vector<Bytes> values = ReadRow(row, stopReason);
    if (absent.count(row.item) != 0) {
      EXPECT_TRUE(values.empty());
      EXPECT_EQ(stopReason, absent.at(row.item));
      continue;
    }
    ASSERT_FALSE(values.empty());
    // A row of one or two instances is read to its end without a NAK; a
    // list ends with NAK 5 past its last instance.
    EXPECT_EQ(stopReason, row.highestInstance == model::kOpenEndedList
                              ? krp::kNakNoSuchInstance
                              : 0);
    if (counts.count(row.item) != 0) {
      EXPECT_EQ(values.size(), counts.at(row.item));
    }
    for (const Bytes& value : values) {
      EXPECT_FALSE(value.empty());
      if (row.getCommand == krp::kGetText) {
        EXPECT_EQ(value.back(), 0) << "a text field keeps its NUL";
        EXPECT_FALSE(TextOf(value).empty());
      }
    }
  }
  // Item 42 has no third instance to tempt a load past its row.
  EXPECT_EQ(Ask(krp::kGetStruct, 42, 2).data, Bytes{krp::kNakNoSuchInstance});
}

TEST_F(ItemsTest, DefaultTesterHoldsItsItemsInLoadOrder) {
  Start({});
  std::vector<uint8_t> order;
  for (const sim::ItemStore::Entry& entry : store.entries())
    if (order.empty() || order.back() != entry.item)
      order.push_back(entry.item);
  std::vector<uint8_t> catalogue = {model::kDateTimeItem};
  for (const model::CatalogueEntry& row : model::CatalogueRows())
    if (row.item != 20 && row.item != 69 && row.item != 13)
      catalogue.push_back(row.item);
  EXPECT_EQ(order, catalogue);
}

TEST_F(ItemsTest, BareBoardAndUnknownShapeTheTester) {
  Start({"", true, {21, 52}});
  uint8_t stopReason = 0;
  EXPECT_EQ(ReadRow(*model::FindCatalogueEntry(13), stopReason).size(), 3u);
  EXPECT_EQ(Ask(krp::kGetText, 21, 0).data, Bytes{krp::kNakUnknownItem});
  EXPECT_EQ(Ask(krp::kSetInteger, 52, 0, {1, 0}).data,
            Bytes{krp::kNakUnknownItem});
  EXPECT_EQ(Ask(krp::kGetText, 31, 0).code, krp::kFinalAck);
}

// A file in the test's own folder, removed with it.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/sim-items-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempDir() { std::system(("rm -rf " + path_).c_str()); }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

model::ItemRecordList Records(
    const std::vector<std::tuple<uint8_t, uint8_t, Bytes>>& values) {
  model::ItemRecordList records;
  for (const auto& [item, instance, data] : values)
    records.Append(model::ItemRecordPtr(model::ItemRecord::Create(
        item, instance, data.data(), static_cast<uint16_t>(data.size()))));
  return records;
}

std::vector<std::tuple<uint8_t, uint8_t, Bytes>> Values(
    const model::ItemRecordList& records) {
  std::vector<std::tuple<uint8_t, uint8_t, Bytes>> values;
  for (const model::ItemRecordPtr& r : records.records())
    values.emplace_back(r->item(), r->instance(),
                        Bytes(r->data(), r->data() + r->length()));
  return values;
}

// The file's items, in the file's order, come back out as they went in;
// item 13 only on a bare-board tester.
TEST_F(ItemsTest, ItemsFileComesBackAsState) {
  TempDir dir;
  const std::vector<std::tuple<uint8_t, uint8_t, Bytes>> file = {
      {33, 1, {'B', 0}}, {11, 0, {7, 0xE9, 1, 2, 3, 4, 5}},
      {13, 0, {1, 2}},   {200, 4, {}},
      {33, 0, {'A', 0}},
  };
  std::string error;
  ASSERT_TRUE(model::WriteConfigFile(dir.File("in.cfg"), Records(file), error));
  for (bool bareBoard : {false, true}) {
    sim::ItemStore items;
    ASSERT_TRUE(
        sim::LoadTesterItems({dir.File("in.cfg"), bareBoard, {}}, items, error))
        << error;
    ASSERT_TRUE(sim::WriteTesterState(dir.File("out.cfg"), items, error));
    model::ItemRecordList back;
    ASSERT_TRUE(model::ReadConfigFile(dir.File("out.cfg"), back, error));
    auto expected = file;
    if (!bareBoard) expected.erase(expected.begin() + 2);
    EXPECT_EQ(Values(back), expected) << "bare board " << bareBoard;
  }
}

TEST_F(ItemsTest, UnreadableItemsFileIsRefusedWithItsReason) {
  TempDir dir;
  FILE* bad = std::fopen(dir.File("bad.cfg").c_str(), "wb");
  std::fputs("not a configuration", bad);
  std::fclose(bad);
  std::string error;
  EXPECT_FALSE(
      sim::LoadTesterItems({dir.File("bad.cfg"), false, {}}, store, error));
  EXPECT_NE(error.find(dir.File("bad.cfg")), std::string::npos) << error;
  EXPECT_TRUE(store.entries().empty());
}

}  // namespace
