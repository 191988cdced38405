// The framework's exceptions, as far as reading an archive needs them:
// CArchiveException (a file whose bytes do not fit the layout being read)
// and CMemoryException (no memory for what the file describes).
//
// They are thrown as objects and caught by (const) reference: nothing has
// to free them, so no path can leak one. They are the only exceptions that
// cross our own code, and only on the way from an archive that is loading
// to the code that opened the file (LoadArchiveFile, or the document's open).
// Writing never throws: a storing archive keeps its failure instead.
#pragma once

#include <string>
#include <utility>

#include "framework/cobject.h"

class CException : public CObject {
 public:
  // The text for the user.
  virtual std::string GetErrorMessage() const = 0;
};

class CArchiveException : public CException {
 public:
  // The causes a reader raises; the numbers are the framework's.
  enum {
    none = 0,
    genericException = 1,  // the system failed to read the file
    endOfFile = 3,         // the file ends before the content it declares
    badIndex = 5,          // a value that the layout does not allow
  };

  CArchiveException(int cause, std::string fileName, std::string detail)
      : m_cause(cause),
        m_strFileName(std::move(fileName)),
        m_strDetail(std::move(detail)) {}

  std::string GetErrorMessage() const override;

  int m_cause;
  std::string m_strFileName;
  // What exactly was wrong and where, e.g. "the record count at byte 10 is
  // 2001, above the limit of 2000".
  std::string m_strDetail;
};

class CMemoryException : public CException {
 public:
  std::string GetErrorMessage() const override;
};

[[noreturn]] void AfxThrowArchiveException(int cause,
                                           const std::string& fileName,
                                           const std::string& detail);
[[noreturn]] void AfxThrowMemoryException();
