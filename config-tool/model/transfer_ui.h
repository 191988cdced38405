// What the transfers ask of the user interface while they hold its thread:
// a repaint before each stretch in which nothing else can draw, and news of
// their progress. The Windows program repaints its main window; the command
// line shows progress on a terminal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace model {

struct CatalogueEntry;
class ItemRecord;

class TransferUi {
 public:
  virtual ~TransferUi() = default;
  // Makes the main window show its current state at once.
  virtual void RepaintNow() = 0;
  // A load is about to read this instance of row; recordsSoFar records
  // (the configuration date included) are held.
  virtual void ReadingItem(const CatalogueEntry& /*row*/, uint8_t /*instance*/,
                           size_t /*recordsSoFar*/) {}
  // A send is about to write record, the number-th of total writes.
  virtual void WritingItem(const CatalogueEntry& /*row*/,
                           const ItemRecord& /*record*/, size_t /*number*/,
                           size_t /*total*/) {}
};

}  // namespace model
