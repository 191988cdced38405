// The send's request loop: the chosen records, then the store request,
// waited for through its Interim ACKs.
#include <cstdio>

#include "config-tool/link/frame_codec.h"
#include "config-tool/model/config_doc.h"
#include "config-tool/model/item_catalogue.h"
#include "config-tool/model/transfer_requests.h"

namespace model {
namespace {

std::string FailedWritesWarning(unsigned failedWrites) {
  char text[400];
  std::snprintf(text, sizeof text,
                "Warning: failed to update %u %s.\r\n\r\n"
                "The attached tester may be of a different type or running a "
                "different software version.\r\n\r\n"
                "Please check the tester to ensure that it is configured as "
                "required.",
                failedWrites, failedWrites == 1 ? "item" : "items");
  return text;
}

}  // namespace

bool CConfigDoc::WillWrite(const ItemRecord& record) const {
  return sendable_[record.item()] && selected_[record.item()] &&
         FindCatalogueEntry(record.item()) != nullptr;
}

size_t CConfigDoc::CountWrites() const {
  size_t writes = 0;
  for (const ItemRecordPtr& record : records_.records())
    writes += WillWrite(*record) ? 1 : 0;
  return writes;
}

std::optional<std::string> CConfigDoc::WriteSelectedItems(SendReport* report) {
  SendReport done;
  if (report == nullptr) report = &done;
  *report = SendReport{};
  if (link_.OpenSession(commPort_.c_str(), kTransferBaudIndex, true) != 0)
    return link_.messageText();
  RepaintNow();
  const size_t total = CountWrites();
  const size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    const ItemRecord& record = records_[i];
    if (!WillWrite(record)) continue;
    const CatalogueEntry& row = *FindCatalogueEntry(record.item());
    ++report->writes;
    if (ui_ != nullptr) ui_->WritingItem(row, record, report->writes, total);
    const std::string name = WriteRequestName(row, record.instance());
    uint8_t code = krp::kNak;
    uint8_t answer[kWriteCapacity];
    uint32_t length = 0;
    // data() points into the record even when it holds no bytes, so an
    // empty value is an ordinary request, never wait mode.
    if (link_.Transact(SetCommandOf(row), record.item(), record.instance(),
                       record.data(), record.length(), code, answer,
                       sizeof answer, length, name.c_str(), true) != 0)
      ++report->failedWrites;
  }
  // The store request goes even when every write failed or none was due.
  return StoreConfiguration(*report);
}

// The tester may answer the store with Interim ACKs while it works; each
// one is followed by a wait for the final answer to the same request.
std::optional<std::string> CConfigDoc::StoreConfiguration(SendReport& report) {
  uint8_t code = krp::kNak;
  uint8_t answer[kWriteCapacity];
  uint32_t length = 0;
  uint32_t result = link_.Transact(
      krp::kSaveConfiguration, 0, 0, krp::TesterLink::kEmptyData, 0, code,
      answer, sizeof answer, length, kStoreRequestName, false);
  while (result == 0 && code == krp::kInterimAck) {
    result =
        link_.Transact(krp::kSaveConfiguration, 0, 0, nullptr, 0, code, answer,
                       sizeof answer, length, kStoreRequestName, false);
  }
  if (result != 0 || code != krp::kFinalAck) return link_.messageText();
  report.stored = true;
  if (report.failedWrites == 0) return std::nullopt;
  return FailedWritesWarning(report.failedWrites);
}

}  // namespace model
