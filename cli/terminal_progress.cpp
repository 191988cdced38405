/*
 * Shows load and send progress as one stderr line rewritten in place. ReadingItem and WritingItem
 * build the text and pass it to Show only when enabled_. Show remembers the width written in
 * shownWidth_, and Finish ends that line.
 */
#include "cli/terminal_progress.h"

#include <cstdio>

#include "config-tool/model/item_record.h"
#include "config-tool/model/transfer_requests.h"

namespace cli {

void TerminalProgress::ReadingItem(const model::CatalogueEntry& row,
                                   uint8_t instance, size_t recordsSoFar) {
  if (!enabled_) return;
  Show("Loading: " + model::ReadRequestName(row, instance) + ", " +
       std::to_string(recordsSoFar) + " records so far");
}

void TerminalProgress::WritingItem(const model::CatalogueEntry& row,
                                   const model::ItemRecord& record,
                                   size_t number, size_t total) {
  if (!enabled_) return;
  Show("Sending " + std::to_string(number) + " of " + std::to_string(total) +
       ": " + model::WriteRequestName(row, record.instance()));
}

void TerminalProgress::Finish() {
  // Nothing was shown, or Finish already ran, so no line needs ending.
  if (shownWidth_ == 0) return;
  // Moves later output off the progress line; the width is reset so the next Show pads nothing.
  std::fputc('\n', stderr);
  std::fflush(stderr);
  shownWidth_ = 0;
}

// Back to the start of the line, the new text, and blanks over whatever is
// left of a longer text before it.
void TerminalProgress::Show(const std::string& line) {
  std::string shown = "\r" + line;
  // With 20 characters shown before and a 15-character line now, 5 blanks are added and
  // shownWidth_ becomes 15.
  if (line.size() < shownWidth_) shown.append(shownWidth_ - line.size(), ' ');
  shownWidth_ = line.size();
  std::fputs(shown.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace cli
