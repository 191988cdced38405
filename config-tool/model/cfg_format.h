// The .cfg configuration file: the one reader and writer of its layout.
//
//   offset 0   magic number 0xC392410B   (bytes 0B 41 92 C3)
//          4   format version            written 1; 0 and 1 are read
//          6   reserved                  0
//          8   format constant           1000
//         10   record count N (signed)   at most 2000; 0 or less: none
//         14   N times: marker byte 0, then the ItemRecord's 4 + L bytes
//
// All numbers are little-endian; bytes after the N-th record are ignored.
// Records are not checked against the catalogue: unknown identifiers,
// duplicates and any order are kept as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "config-tool/model/item_record_list.h"

class CArchive;
class CMirrorFile;

namespace model {

constexpr uint32_t kCfgMagic = 0xC392410B;
constexpr uint16_t kCfgVersion = 1;
constexpr uint16_t kCfgConstant = 1000;
constexpr int32_t kCfgMaxRecords = 2000;
constexpr size_t kCfgHeaderBytes = 14;
constexpr uint8_t kCfgRecordMarker = 0;

// Writes the layout of records to a storing archive. There is nothing to
// check: a list of more than 2000 records is written as it stands (and
// refused when read back). Write failures stay in the archive.
void StoreConfigRecords(CArchive& archive, const ItemRecordList& records);

// Reads the layout from a loading archive and appends the records to
// records in file order; the caller has emptied the list. Every check, in
// file order, raises a CArchiveException:
//   badIndex          magic, version, reserved field, constant, a count
//                     above 2000 (before any record), a marker that is not
//                     0, a data length above 250, a 256th record of one
//                     item identifier (its counter holds 255);
//   endOfFile         the file ends inside a field or a record's data;
//   genericException  the system could not read the file;
// and CMemoryException when there is no memory for a record. The records
// read before the failure stay in the list for the caller to free.
void LoadConfigRecords(CArchive& archive, ItemRecordList& records);

// Whole files, for the simulated tester and the command line. On false,
// error names the file, the check that failed and its byte offset.
// ReadConfigFile replaces the list's content and leaves it empty on
// failure. WriteConfigFile replaces the file only when every byte is on
// the disk; on failure the file is as it was.
bool ReadConfigFile(const std::string& path, ItemRecordList& records,
                    std::string& error);
bool WriteConfigFile(const std::string& path, const ItemRecordList& records,
                     std::string& error);
// The same through a given file object (one that fails on purpose, say).
bool WriteConfigFile(CMirrorFile& file, const std::string& path,
                     const ItemRecordList& records, std::string& error);

}  // namespace model
