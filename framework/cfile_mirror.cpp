/*
 * Points a CFile at "<target>.saving" and, on a good Close, renames it over the target. created_
 * marks the stretch in which that file exists and must be removed if the save is abandoned.
 */
#include "framework/cfile_mirror.h"

#include <cstdio>
#include <string>

#include "framework/cfile_platform.h"

CMirrorFile::~CMirrorFile() { CMirrorFile::Abort(); }

bool CMirrorFile::Open(const char* fileName, unsigned openFlags) {
  Abort();
  target_ = fileName;
  created_ = CFile::Open((target_ + kTempSuffix).c_str(),
                         openFlags | modeWrite | modeCreate);
  return created_;
}

bool CMirrorFile::Close() {
  if (!IsOpen()) return false;
  // A file that missed a single byte must not replace the target.
  if (Failed() || !Flush() || !CFile::Close()) {
    Abort();
    return false;
  }
  std::string error;
  if (afx_platform::ReplaceFileWith(GetFilePath(), target_, error)) {
    // After the rename the temporary name no longer exists, so clearing created_ keeps Abort from
    // removing anything.
    created_ = false;
    return true;
  }
  Fail(error);
  Abort();
  return false;
}

void CMirrorFile::Abort() {
  CFile::Abort();
  if (created_) std::remove(GetFilePath().c_str());
  created_ = false;
}
