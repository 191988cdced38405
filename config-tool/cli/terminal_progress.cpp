/*
 * Turns the transfer's progress callbacks into one-line messages on the ProgressDisplay, naming
 * each request with ReadRequestName or WriteRequestName.
 */
#include "config-tool/cli/terminal_progress.h"

#include "config-tool/model/item_record.h"
#include "config-tool/model/transfer_requests.h"

namespace cli {

void TerminalProgress::ReadingItem(const model::CatalogueEntry& row,
                                   uint8_t instance, size_t recordsSoFar) {
  display_.Show("Loading: " + model::ReadRequestName(row, instance) + ", " +
                std::to_string(recordsSoFar) + " records so far");
}

void TerminalProgress::WritingItem(const model::CatalogueEntry& row,
                                   const model::ItemRecord& record,
                                   size_t number, size_t total) {
  // The caller supplies the number and the total, giving for example "Sending 3 of 10: " followed
  // by the request name.
  display_.Show("Sending " + std::to_string(number) + " of " +
                std::to_string(total) + ": " +
                model::WriteRequestName(row, record.instance()));
}

}  // namespace cli
