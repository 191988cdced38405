/*
 * Wraps a C stdio stream as a binary file that keeps its path, a count of the bytes moved since
 * opening, and the text of the last failure. Open resets all three, and every failure goes through
 * Fail, so Failed() and GetErrorText() always change together.
 */
#include "framework/cfile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "framework/cfile_platform.h"

CFile::~CFile() { CFile::Abort(); }

bool CFile::Open(const char* fileName, unsigned openFlags) {
  Abort();
  path_ = fileName;
  position_ = 0;
  failed_ = false;
  errorText_.clear();
  // Only modeWrite picks the mode: "wb" creates or empties the file, "rb" needs an existing one;
  // modeCreate is not looked at.
  stream_ = std::fopen(fileName, (openFlags & modeWrite) ? "wb" : "rb");
  if (stream_ == nullptr) {
    FailWithErrno(errno);
    return false;
  }
  return true;
}

size_t CFile::Read(void* buffer, size_t count) {
  if (stream_ == nullptr) return 0;
  const size_t got = std::fread(buffer, 1, count, stream_);
  position_ += got;
  // A short read at the end of the file is no failure; only the stream's error flag marks one.
  if (got < count && std::ferror(stream_)) FailWithErrno(errno);
  return got;
}

bool CFile::Write(const void* buffer, size_t count) {
  if (stream_ == nullptr) return false;
  const size_t put = std::fwrite(buffer, 1, count, stream_);
  position_ += put;
  if (put == count) return true;
  FailWithErrno(errno);
  return false;
}

bool CFile::Flush() {
  if (stream_ == nullptr) return false;
  std::string error;
  if (afx_platform::SyncToDisk(stream_, error)) return true;
  Fail(std::move(error));
  return false;
}

bool CFile::Close() {
  if (stream_ == nullptr) return false;
  // The stream is let go even when fclose fails, so a second Close returns false instead of
  // closing twice.
  const int result = std::fclose(stream_);
  stream_ = nullptr;
  if (result == 0) return true;
  FailWithErrno(errno);
  return false;
}

void CFile::Abort() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
}

void CFile::Fail(std::string text) {
  failed_ = true;
  errorText_ = std::move(text);
}

void CFile::FailWithErrno(int error) {
  Fail(error != 0 ? std::strerror(error) : "unknown error");
}
