/*
 * Holds a configuration's item records and loads or saves them through the .cfg layout. It keeps
 * the chosen serial port both in memory and in the settings, and it owns the tester link.
 * ComputeSendable fills the per-item sendable flags that NextSendableEntry reads, so it has to run
 * first.
 */
#include "config-tool/model/config_doc.h"

#include <cstdio>
#include <utility>

#include "config-tool/model/cfg_format.h"
#include "config-tool/model/item_catalogue.h"
#include "framework/carchive.h"

namespace model {

CConfigDoc::CConfigDoc(ConfigSettings& settings,
                       std::unique_ptr<platform::SerialPort> port,
                       platform::Clock& clock, LocalTimeSource& localTime)
    : commPort_(settings.ReadCommPort()),
      link_(std::move(port), clock),
      settings_(settings),
      localTime_(localTime) {}

const CRuntimeClass* CConfigDoc::GetRuntimeClass() const {
  static const CRuntimeClass runtimeClass{"CConfigDoc"};
  return &runtimeClass;
}

void CConfigDoc::Serialize(CArchive& archive) {
  if (archive.IsStoring())
    StoreConfigRecords(archive, records_);
  else
    LoadConfigRecords(archive, records_);
}

// A list above the limit would be written but refused when read back. The error is therefore set
// and false returned before the base save runs, so the disk file stays untouched.
bool CConfigDoc::OnSaveDocument(const char* pathName) {
  if (records_.size() <= static_cast<size_t>(kCfgMaxRecords))
    return CDocument::OnSaveDocument(pathName);
  SetFileErrorText("Cannot save the file '" + std::string(pathName) +
                   "': the configuration holds " +
                   std::to_string(records_.size()) +
                   " records, and a configuration file that holds more than " +
                   std::to_string(kCfgMaxRecords) +
                   " cannot be opened again. The file on disk was left as it "
                   "was.");
  return false;
}

void CConfigDoc::DeleteContents() { records_.Clear(); }

// The port is also written to the settings, so the next constructed document reads it back.
void CConfigDoc::SetCommPort(const std::string& port) {
  commPort_ = port;
  settings_.WriteCommPort(port);
}

// An identifier counts as sendable only when it has at least one record and a catalogue row with a
// description.
void CConfigDoc::ComputeSendable() {
  sendable_.fill(false);
  for (unsigned item = 0; item < sendable_.size(); ++item) {
    const auto id = static_cast<uint8_t>(item);
    if (records_.CountOf(id) == 0) continue;
    const CatalogueEntry* row = FindCatalogueEntry(id);
    sendable_[item] = row != nullptr && row->description != nullptr;
  }
}

// rowIndex acts as a cursor across calls, and a negative value restarts from row 0. Each hit fills
// item and text and returns the row's group, with text like "Name (1 item)" or "Name (3 items)".
uint8_t CConfigDoc::NextSendableEntry(int& rowIndex, int& item,
                                      std::string& text) const {
  // Rows 0 to kCatalogueRows - 1, then the terminating row.
  const int last = static_cast<int>(kCatalogueRows);
  if (rowIndex < 0) rowIndex = 0;
  for (; rowIndex < last; ++rowIndex) {
    const CatalogueEntry& row = ItemCatalogue[rowIndex];
    if (!sendable_[row.item]) continue;
    const unsigned count = records_.CountOf(row.item);
    char line[160];
    std::snprintf(line, sizeof line, "%s (%u %s)", row.description, count,
                  count == 1 ? "item" : "items");
    item = row.item;
    text = line;
    // The cursor is moved past this row, so the next call continues after it.
    ++rowIndex;
    return static_cast<uint8_t>(row.group);
  }
  // The cursor is left beyond the terminating row, so later calls fall straight through and return
  // 0 again.
  rowIndex = last + 1;
  return 0;
}

// Does nothing until a ui_ has been attached.
void CConfigDoc::RepaintNow() {
  if (ui_ != nullptr) ui_->RepaintNow();
}

}  // namespace model
