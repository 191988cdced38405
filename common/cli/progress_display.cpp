/*
 * Keeps a single progress line on stderr. Show rewrites it in place, padding over a longer earlier
 * text. Clear blanks it, while End leaves it and moves to a new line. width_ tracks the length
 * shown, zero when none.
 */
#include "common/cli/progress_display.h"

#include <cstdio>

namespace clisupport {

void ProgressDisplay::Show(const std::string& line) {
  // When disabled width_ stays zero, so Clear and End also do nothing.
  if (!enabled_) return;
  std::string shown = "\r" + line;
  if (line.size() < width_) shown.append(width_ - line.size(), ' ');
  width_ = line.size();
  std::fputs(shown.c_str(), stderr);
  std::fflush(stderr);
}

void ProgressDisplay::Clear() {
  if (width_ == 0) return;
  // Blanks the old text and returns to the line start, so the next output writes over the cleared
  // line.
  std::fputs(("\r" + std::string(width_, ' ') + "\r").c_str(), stderr);
  std::fflush(stderr);
  width_ = 0;
}

void ProgressDisplay::End() {
  // Unlike Clear, the last progress text stays visible.
  if (width_ == 0) return;
  std::fputc('\n', stderr);
  std::fflush(stderr);
  width_ = 0;
}

}  // namespace clisupport
