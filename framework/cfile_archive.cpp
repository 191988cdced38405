/*
 * Runs a serializer over a whole file. Loading opens the file directly and turns the archive and
 * memory exceptions into a message; saving writes through a CMirrorFile, so the target changes
 * only once every byte is on the disk.
 */
#include "framework/cfile_archive.h"

#include "framework/afx_exceptions.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "framework/cfile_mirror.h"

bool LoadArchiveFile(const std::string& path,
                     const ArchiveSerializer& serialize, std::string& error) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) {
    error = "Cannot open the file '" + path + "': " + file.GetErrorText() + ".";
    return false;
  }
  CArchive archive(&file, CArchive::load);
  try {
    // Any exception other than these two is not caught here and leaves the function.
    serialize(archive);
  } catch (const CArchiveException& e) {
    error = e.GetErrorMessage();
    return false;
  } catch (const CMemoryException&) {
    error = "There is not enough memory to read the file '" + path + "'.";
    return false;
  }
  return true;
}

bool SaveArchiveFile(const std::string& path,
                     const ArchiveSerializer& serialize, std::string& error) {
  CMirrorFile file;
  return SaveArchiveFile(file, path, serialize, error);
}

bool SaveArchiveFile(CMirrorFile& file, const std::string& path,
                     const ArchiveSerializer& serialize, std::string& error) {
  if (!file.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate)) {
    error = "Cannot save the file '" + path + "': cannot create '" +
            file.GetFilePath() + "': " + file.GetErrorText() + ".";
    return false;
  }
  CArchive archive(&file, CArchive::store);
  // A storing archive never throws, so the serializer always runs to its end, and the outcome is
  // read once afterwards from WriteFailed.
  serialize(archive);
  const bool written = !archive.WriteFailed();
  archive.Close();
  // Aborting the mirror removes the new file; because of the short circuit below, Close is not
  // called, and the error text is still the one the failed write recorded.
  if (!written) file.Abort();
  if (!written || !file.Close()) {
    error = "Cannot save the file '" + path + "': " + file.GetErrorText() +
            ". The file on disk was left as it was.";
    return false;
  }
  return true;
}
