// Progress of a transfer on one line of a terminal (stderr): the request
// being made and, during a load, the records held so far. Each step
// overwrites the line; Finish ends it. Silent when not enabled.
#pragma once

#include <cstddef>

#include "common/cli/progress_display.h"
#include "config-tool/model/transfer_ui.h"

namespace cli {

class TerminalProgress : public model::TransferUi {
 public:
  explicit TerminalProgress(bool enabled) : display_(enabled) {}

  // A terminal has no window to repaint.
  void RepaintNow() override {}
  void ReadingItem(const model::CatalogueEntry& row, uint8_t instance,
                   size_t recordsSoFar) override;
  void WritingItem(const model::CatalogueEntry& row,
                   const model::ItemRecord& record, size_t number,
                   size_t total) override;
  // Moves to a new line if progress was shown, so that what follows is not
  // written over it.
  void Finish() { display_.End(); }

 private:
  clisupport::ProgressDisplay display_;
};

}  // namespace cli
