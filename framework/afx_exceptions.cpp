/*
 * Turns the framework's archive and memory exceptions into sentences for the user, and throws them
 * as objects.
 */
#include "framework/afx_exceptions.h"

std::string CArchiveException::GetErrorMessage() const {
  std::string text = "The file '" + m_strFileName + "' ";
  switch (m_cause) {
    case badIndex:
      text += "has an unexpected format";
      break;
    case endOfFile:
      text += "ends unexpectedly";
      break;
    default:
      text += "could not be read";
      break;
  }
  // With cause endOfFile, file a.cfg and detail "short header", the text reads "The file 'a.cfg'
  // ends unexpectedly: short header."; an empty detail leaves only the cause and the full stop.
  if (!m_strDetail.empty()) text += ": " + m_strDetail;
  return text + ".";
}

std::string CMemoryException::GetErrorMessage() const {
  return "There is not enough memory.";
}

void AfxThrowArchiveException(int cause, const std::string& fileName,
                              const std::string& detail) {
  throw CArchiveException(cause, fileName, detail);
}

void AfxThrowMemoryException() { throw CMemoryException(); }
