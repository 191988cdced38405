/*
 * Helpers for the document tests. KeyOf writes item and instance as "21.3". RecordingUi turns each
 * transfer callback into one text event line. DocTest loads records by writing them as a .cfg file
 * and opening it in the document. It then lists the keys of the records the document holds and of
 * the get requests sent to the port, so tests compare plain string lists.
 */
#include "tests/model/doc_fixture.h"

#include "config-tool/model/item_catalogue.h"

namespace test {

std::string KeyOf(uint8_t item, uint8_t instance) {
  return std::to_string(item) + "." + std::to_string(instance);
}

void RecordingUi::ReadingItem(const model::CatalogueEntry& row,
                              uint8_t instance, size_t recordsSoFar) {
  // recordsSoFar is the number of records the document held when this read began.
  events.push_back("read " + KeyOf(row.item, instance) + " (" +
                   std::to_string(recordsSoFar) + " held)");
}

void RecordingUi::WritingItem(const model::CatalogueEntry&,
                              const model::ItemRecord& record, size_t number,
                              size_t total) {
  // The catalogue row is not used; only the record's item and instance show, after the running
  // number and the total.
  events.push_back("write " + std::to_string(number) + "/" +
                   std::to_string(total) + " " +
                   KeyOf(record.item(), record.instance()));
}

void DocTest::OpenRecords(const std::vector<RecordSpec>& records) {
  ByteWriter file;
  // The header count is records.size(), so the file states exactly the records that follow.
  file.Header(static_cast<int32_t>(records.size()));
  for (const RecordSpec& r : records) file.Record(r.item, r.instance, r.data);
  const std::string path = PathOf("open.cfg");
  WriteBytes(path, file.bytes);
  // A failed open fails the test with the document's file error text and returns from this helper
  // only.
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << doc.GetFileErrorText();
}

std::vector<std::string> DocTest::HeldKeys() const {
  std::vector<std::string> keys;
  // Keys come in the document's own record order.
  for (const model::ItemRecordPtr& r : doc.records().records())
    keys.push_back(KeyOf(r->item(), r->instance()));
  return keys;
}

std::vector<std::string> DocTest::GetKeys() const {
  std::vector<std::string> keys;
  // Only the three get commands count. Sets, session and store requests are skipped, and a
  // repeated get is listed again each time it is sent.
  for (const krp::RequestFrame& r : port.requests)
    if (r.command == krp::kGetText || r.command == krp::kGetInteger ||
        r.command == krp::kGetStruct)
      keys.push_back(KeyOf(r.item, r.instance));
  return keys;
}

}  // namespace test
