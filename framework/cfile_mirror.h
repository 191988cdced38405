// CMirrorFile: saves a file without ever destroying the one it replaces.
// Open() creates a new file beside the target ("<target>.saving") and all
// writes go there; Close() pushes it to the disk and only then puts it in
// the target's place in one step. A save that fails at any point, or that
// is abandoned (Abort(), or destruction while still open), removes the new
// file and leaves the target exactly as it was.
#pragma once

#include <string>

#include "framework/cfile.h"

class CMirrorFile : public CFile {
 public:
  static constexpr const char* kTempSuffix = ".saving";

  CMirrorFile() = default;
  ~CMirrorFile() override;

  // fileName is the target; openFlags must be modeWrite | modeCreate.
  bool Open(const char* fileName, unsigned openFlags) override;
  // Completes the save: false (target untouched, new file removed) when any
  // write failed or the file cannot be flushed, closed or moved.
  bool Close() override;
  void Abort() override;

 private:
  std::string target_;
  // The new file exists and is ours to remove.
  bool created_ = false;
};
