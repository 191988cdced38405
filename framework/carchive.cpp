/*
 * Implements the archive's reads and writes over a CFile: a read passes through but throws on a
 * system error, while a write records its first failure and drops all the ones after it.
 */
#include "framework/carchive.h"

#include <cassert>

#include "framework/afx_exceptions.h"
#include "framework/cfile.h"

std::string CArchive::GetFileName() const {
  return file_ != nullptr ? file_->GetFilePath() : std::string();
}

size_t CArchive::Read(void* buffer, size_t count) {
  assert(IsLoading());
  if (file_ == nullptr) return 0;
  const size_t got = file_->Read(buffer, count);
  // A short count alone means the end of the file and goes back to the format's reader to judge;
  // it is thrown only when the file also reports a failure.
  if (got < count && file_->Failed()) {
    AfxThrowArchiveException(CArchiveException::genericException, GetFileName(),
                             file_->GetErrorText());
  }
  return got;
}

void CArchive::Write(const void* buffer, size_t count) {
  assert(IsStoring());
  if (writeFailed_) return;
  if (file_ == nullptr || !file_->Write(buffer, count)) writeFailed_ = true;
}

CArchive& CArchive::operator<<(uint8_t value) {
  Write(&value, 1);
  return *this;
}

CArchive& CArchive::operator<<(uint16_t value) {
  // Low byte first: 0x1234 is written as the bytes 0x34 then 0x12, and the 32-bit form goes on the
  // same way up to bits 24 to 31.
  const uint8_t bytes[2] = {static_cast<uint8_t>(value),
                            static_cast<uint8_t>(value >> 8)};
  Write(bytes, sizeof bytes);
  return *this;
}

CArchive& CArchive::operator<<(uint32_t value) {
  const uint8_t bytes[4] = {
      static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  Write(bytes, sizeof bytes);
  return *this;
}

CArchive& CArchive::operator<<(int32_t value) {
  return *this << static_cast<uint32_t>(value);
}
