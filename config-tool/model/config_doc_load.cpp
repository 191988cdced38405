// The load's request loop: the configuration date, then the catalogue row
// by row.
#include "config-tool/model/config_doc.h"
#include "config-tool/model/item_catalogue.h"
#include "config-tool/model/item_row_reader.h"
#include "config-tool/model/transfer_requests.h"

namespace model {

std::optional<std::string> CConfigDoc::ReadAllItems() {
  if (link_.OpenSession(commPort_.c_str(), kTransferBaudIndex, false) != 0)
    return link_.messageText();
  RepaintNow();
  if (auto failure = AppendConfigurationDate()) return failure;
  const int bareBoardTest = settings_.BareBoardTest();
  for (const CatalogueEntry& row : CatalogueRows()) {
    if (!RowTakesPart(row, bareBoardTest)) continue;
    if (auto failure = ReadCatalogueRow(link_, row, records_, ui_))
      return failure;
  }
  return std::nullopt;
}

// The PC's time at the moment the session opened, not the tester's: it
// dates the configuration.
std::optional<std::string> CConfigDoc::AppendConfigurationDate() {
  uint8_t block[kDateTimeBlockBytes];
  MakeDateTimeBlock(block);
  return AppendItemValue(records_, kDateTimeItem, kDateTimeInstance, block,
                         kDateTimeBlockBytes, "date and time");
}

}  // namespace model
