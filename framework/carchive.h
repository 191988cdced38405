// CArchive: the byte stream between a document and its file. A loading
// archive reads, a storing archive writes; numbers are little-endian.
//
// Loading: Read() gives fewer bytes than asked for only at the end of the
// file; a read error of the system is thrown as a CArchiveException with
// the cause genericException. The reader of a format decides what a short
// read means (usually endOfFile) and raises it itself.
//
// Storing never throws: the first failed write is kept (WriteFailed()) and
// every later write is dropped, so a format's writer needs no checks of its
// own and whoever owns the file decides after the last byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CFile;

class CArchive {
 public:
  enum Mode : unsigned { store = 0, load = 1 };

  CArchive(CFile* file, unsigned mode) : file_(file), mode_(mode) {}
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return mode_ == load; }
  bool IsStoring() const { return mode_ == store; }
  // The file's name, for messages.
  std::string GetFileName() const;

  size_t Read(void* buffer, size_t count);
  void Write(const void* buffer, size_t count);

  CArchive& operator<<(uint8_t value);
  CArchive& operator<<(uint16_t value);
  CArchive& operator<<(uint32_t value);
  CArchive& operator<<(int32_t value);

  bool WriteFailed() const { return writeFailed_; }
  // Detaches the archive from its file; the file stays open.
  void Close() { file_ = nullptr; }

 private:
  CFile* file_;
  unsigned mode_;
  bool writeFailed_ = false;
};
