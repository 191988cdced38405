// Opening and saving a whole file through an archive, the way a document
// does it: the caller gives what runs over the archive (a Serialize) and
// gets back true, or false with a text for the user.
#pragma once

#include <functional>
#include <string>

class CArchive;
class CMirrorFile;

using ArchiveSerializer = std::function<void(CArchive&)>;

// Opens path and runs serialize over a loading archive. The archive and
// memory exceptions that serialize raises end here: they become the text
// in error.
bool LoadArchiveFile(const std::string& path,
                     const ArchiveSerializer& serialize, std::string& error);

// Runs serialize over a storing archive on a new file beside path and puts
// that file in path's place only when every byte is written and on the
// disk. On false the file at path is as it was before.
bool SaveArchiveFile(const std::string& path,
                     const ArchiveSerializer& serialize, std::string& error);
// The same through a given file object (one that fails on purpose, say).
bool SaveArchiveFile(CMirrorFile& file, const std::string& path,
                     const ArchiveSerializer& serialize, std::string& error);
