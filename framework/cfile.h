// CFile: a binary file on disk, through the C library's streams so that the
// same code runs on Linux and Windows. Failures do not throw: an operation
// returns false (or a short count) and the file keeps the system's text for
// the failure (GetErrorText) until the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/cobject.h"

class CFile : public CObject {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeCreate = 0x1000,
  };

  CFile() = default;
  // Closes a file that is still open, ignoring any failure.
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // modeRead opens an existing file; modeWrite | modeCreate creates the file
  // or empties an existing one.
  virtual bool Open(const char* fileName, unsigned openFlags);
  // Fewer bytes than count only at the end of the file or on a read error;
  // Failed() tells the two apart.
  virtual size_t Read(void* buffer, size_t count);
  virtual bool Write(const void* buffer, size_t count);
  // Hands everything written so far to the system and on to the disk.
  virtual bool Flush();
  // Closes the file; false when its last bytes could not be written.
  virtual bool Close();
  // Closes the file without reporting anything.
  virtual void Abort();

  bool IsOpen() const { return stream_ != nullptr; }
  // Bytes read or written since the file was opened.
  uint64_t GetPosition() const { return position_; }
  const std::string& GetFilePath() const { return path_; }
  bool Failed() const { return failed_; }
  const std::string& GetErrorText() const { return errorText_; }

 protected:
  // Records a failure with the system's text for it.
  void Fail(std::string text);
  void FailWithErrno(int error);

 private:
  std::FILE* stream_ = nullptr;
  std::string path_;
  uint64_t position_ = 0;
  bool failed_ = false;
  std::string errorText_;
};
