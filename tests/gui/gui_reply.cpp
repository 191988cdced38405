/*
 * Collects a command's output text and first failure, and turns them into the one-line answer of
 * the long-running driver.
 */
#include "gui_reply.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace gui {

void Reply::Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first list is used up measuring, so a copy serves the second vsnprintf, which writes the
  // text.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    std::vector<char> formatted(static_cast<size_t>(length) + 1);
    std::vsnprintf(formatted.data(), formatted.size(), format, again);
    text_.append(formatted.data(), static_cast<size_t>(length));
  }
  va_end(again);
}

void Reply::Fail(const std::string& why) {
  if (failed_) return;
  failed_ = true;
  error_ = why;
}

std::string Reply::Line() const {
  if (failed_) {
    std::string line = "error: ";
    // The reason is ours and one line already; a title or path in it might
    // not be.
    for (char c : error_) line += (c == '\n' || c == '\r') ? ' ' : c;
    return line;
  }
  std::string line = "ok";
  if (text_.empty()) return line;
  line += ' ';
  for (char c : text_) {
    // Escaping the backslash keeps the line readable back: a backslash followed by a line feed
    // becomes two backslashes then "\n".
    if (c == '\\')
      line += "\\\\";
    else if (c == '\n')
      line += "\\n";
    else if (c == '\r')
      line += "\\r";
    else
      line += c;
  }
  return line;
}

}  // namespace gui
