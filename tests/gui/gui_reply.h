// What one command of the driver gives back: the text it read, or why it
// failed. The driver writes it one of two ways: as a run of its own (the
// text as it is on stdout, the failure on stderr and exit status 1) or as
// one line among the answers of a long run (Line()).
#pragma once

#include <string>

namespace gui {

class Reply {
 public:
  // Appends to the text, printf-style.
  void Print(const char* format, ...)
      __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)));
  void Append(const std::string& text) { text_ += text; }
  // Marks the command failed; the first reason is the one kept.
  void Fail(const std::string& why);

  bool failed() const { return failed_; }
  const std::string& text() const { return text_; }
  const std::string& error() const { return error_; }

  // The answer as one line, without its line end:
  //   "ok TEXT"      (just "ok" for no text) with a backslash, a line feed
  //                  and a carriage return of the text written \\, \n, \r
  //   "error: WHY"
  std::string Line() const;

 private:
  std::string text_;
  std::string error_;
  bool failed_ = false;
};

}  // namespace gui
