// A progress line on stderr, redrawn in place: each Show goes back to the
// start of the line and blanks whatever a longer line before it left.
// Silent when not enabled (stderr is no terminal, or something else writes
// there line by line).
#pragma once

#include <cstddef>
#include <string>

namespace clisupport {

class ProgressDisplay {
 public:
  explicit ProgressDisplay(bool enabled) : enabled_(enabled) {}

  void Show(const std::string& line);
  // Blanks the line and goes back to its start, so that a message can take
  // its place and the progress can be shown again after it.
  void Clear();
  // Leaves the last line shown and moves to a new one, so that what follows
  // is not written over it.
  void End();

 private:
  bool enabled_;
  size_t width_ = 0;  // of the line shown; 0 when none is
};

}  // namespace clisupport
