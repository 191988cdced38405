/*
 * Reads and writes the .cfg layout through a CArchive. LoadConfigRecords builds a file-local
 * reader, calls ReadHeader once and then ReadRecord for record numbers 1 to the count it returned.
 * The reader keeps a running byte offset, so each refusal names the position where the file went
 * wrong. Short reads raise endOfFile and failed checks raise badIndex. The file-level functions
 * wrap the load and store in LoadArchiveFile and SaveArchiveFile.
 */
#include "config-tool/model/cfg_format.h"

#include <cstdio>
#include <new>
#include <utility>

#include "framework/afx_exceptions.h"
#include "framework/carchive.h"
#include "framework/cfile_archive.h"

namespace model {
namespace {

// Reads the layout field by field, keeping the byte offset so that every
// failure can say where it happened.
class CfgReader {
 public:
  explicit CfgReader(CArchive& archive) : archive_(archive) {}

  int32_t ReadHeader();
  void ReadRecord(int32_t number, ItemRecordList& records);

 private:
  void ReadBytes(void* buffer, size_t count, const std::string& what);
  uint32_t ReadNumber(size_t width, const char* what);
  [[noreturn]] void Refuse(const std::string& detail);
  std::string DescribeRecord(int32_t number, uint64_t at) const;

  CArchive& archive_;
  uint64_t offset_ = 0;
};

// snprintf cuts the result to 255 characters plus the terminator, so longer messages arrive
// truncated rather than overflowing.
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// offset_ advances only by the bytes actually read, so the message reports where the file really
// ended. For example, asking for 4 bytes at offset 10 when 2 remain gives "it ends at byte 12, ...
// needs 4 bytes from byte 10".
void CfgReader::ReadBytes(void* buffer, size_t count, const std::string& what) {
  const uint64_t start = offset_;
  const size_t got = archive_.Read(buffer, count);
  offset_ += got;
  if (got == count) return;
  AfxThrowArchiveException(
      CArchiveException::endOfFile, archive_.GetFileName(),
      Format("it ends at byte %llu, inside %s, which needs %zu byte%s from "
             "byte %llu",
             static_cast<unsigned long long>(offset_), what.c_str(), count,
             count == 1 ? "" : "s", static_cast<unsigned long long>(start)));
}

// The bytes are assembled from the highest index down, which makes the value little-endian. width
// must be at most 4, the size of bytes.
uint32_t CfgReader::ReadNumber(size_t width, const char* what) {
  uint8_t bytes[4] = {};
  ReadBytes(bytes, width, what);
  uint32_t value = 0;
  for (size_t i = width; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

void CfgReader::Refuse(const std::string& detail) {
  AfxThrowArchiveException(CArchiveException::badIndex, archive_.GetFileName(),
                           detail);
}

std::string CfgReader::DescribeRecord(int32_t number, uint64_t at) const {
  return Format("record %d (at byte %llu)", number,
                static_cast<unsigned long long>(at));
}

// The fields have fixed positions, so each message can quote a constant byte offset. The checks
// run in file order, and the first mismatch throws.
int32_t CfgReader::ReadHeader() {
  const uint32_t magic = ReadNumber(4, "the magic number");
  if (magic != kCfgMagic) {
    Refuse(Format("the magic number at byte 0 is 0x%08X, not 0x%08X",
                  static_cast<unsigned>(magic),
                  static_cast<unsigned>(kCfgMagic)));
  }
  // Version 0 files have the same layout as version 1.
  const uint32_t version = ReadNumber(2, "the format version");
  // Only an upper bound is checked, so version 0 passes unchanged.
  if (version > kCfgVersion) {
    Refuse(Format("the format version at byte 4 is %u; only 0 and 1 are read",
                  static_cast<unsigned>(version)));
  }
  const uint32_t reserved = ReadNumber(2, "the reserved field");
  if (reserved != 0) {
    Refuse(Format("the reserved field at byte 6 is %u, not 0",
                  static_cast<unsigned>(reserved)));
  }
  const uint32_t constant = ReadNumber(2, "the format constant");
  if (constant != kCfgConstant) {
    Refuse(Format("the format constant at byte 8 is %u, not %u",
                  static_cast<unsigned>(constant),
                  static_cast<unsigned>(kCfgConstant)));
  }
  // The unsigned field is reinterpreted as signed. A value with the top bit set becomes negative,
  // passes the limit check, and makes the caller's loop read no records.
  const auto count = static_cast<int32_t>(ReadNumber(4, "the record count"));
  // A count above 2000 is refused before any record is read.
  if (count > kCfgMaxRecords) {
    Refuse(Format("the record count at byte 10 is %d, above the limit of %d",
                  static_cast<int>(count), static_cast<int>(kCfgMaxRecords)));
  }
  return count;
}

// The description is built once from the record's starting offset, so every refusal for this
// record points at its marker byte.
void CfgReader::ReadRecord(int32_t number, ItemRecordList& records) {
  const uint64_t at = offset_;
  const std::string record = DescribeRecord(number, at);
  const uint32_t marker = ReadNumber(1, ("the marker of " + record).c_str());
  if (marker != kCfgRecordMarker) {
    Refuse(Format("the marker of %s is %u, not 0", record.c_str(),
                  static_cast<unsigned>(marker)));
  }
  uint8_t header[ItemRecord::kHeaderBytes];
  ReadBytes(header, sizeof header, "the header of " + record);
  // The data length is taken little-endian from header bytes 2 and 3. For example, FA 00 gives
  // 250.
  const auto length = static_cast<uint16_t>(header[2] | header[3] << 8);
  if (length > ItemRecord::kMaxDataBytes) {
    Refuse(Format("%s has %u data bytes, above the limit of %u", record.c_str(),
                  static_cast<unsigned>(length),
                  static_cast<unsigned>(ItemRecord::kMaxDataBytes)));
  }
  // The record is allocated only after its length has passed the limit check.
  ItemRecordPtr item(ItemRecord::Create(header[0], header[1], length));
  if (!item) AfxThrowMemoryException();
  ReadBytes(item->data(), length, "the data of " + record);
  bool taken = false;
  // A bad_alloc from the list is turned into the framework's memory exception, so callers only
  // have to handle framework exceptions.
  try {
    taken = records.Append(std::move(item));
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  // Append answers false when this item identifier already holds its maximum number of records.
  if (!taken) {
    Refuse(
        Format("%s would be the 256th record of item %u; an item has at "
               "most %u",
               record.c_str(), static_cast<unsigned>(header[0]),
               ItemRecordList::kMaxRecordsPerItem));
  }
}

}  // namespace

// The count is cast to int32_t to match the 4-byte signed field. Each record is written as the
// marker byte followed by its raw bytes, with no check on the limits the reader enforces.
void StoreConfigRecords(CArchive& archive, const ItemRecordList& records) {
  archive << kCfgMagic << kCfgVersion << uint16_t{0} << kCfgConstant
          << static_cast<int32_t>(records.size());
  for (const ItemRecordPtr& record : records.records()) {
    archive << kCfgRecordMarker;
    archive.Write(record->bytes(), record->size());
  }
}

void LoadConfigRecords(CArchive& archive, ItemRecordList& records) {
  CfgReader reader(archive);
  const int32_t count = reader.ReadHeader();
  for (int32_t number = 1; number <= count; ++number) {
    reader.ReadRecord(number, records);
  }
}

// The list is cleared first so that loaded records do not join older ones. It is cleared again on
// failure to drop the records read before the error.
bool ReadConfigFile(const std::string& path, ItemRecordList& records,
                    std::string& error) {
  records.Clear();
  const bool read = LoadArchiveFile(
      path, [&](CArchive& archive) { LoadConfigRecords(archive, records); },
      error);
  if (!read) records.Clear();
  return read;
}

bool WriteConfigFile(const std::string& path, const ItemRecordList& records,
                     std::string& error) {
  return SaveArchiveFile(
      path, [&](CArchive& archive) { StoreConfigRecords(archive, records); },
      error);
}

bool WriteConfigFile(CMirrorFile& file, const std::string& path,
                     const ItemRecordList& records, std::string& error) {
  return SaveArchiveFile(
      file, path,
      [&](CArchive& archive) { StoreConfigRecords(archive, records); }, error);
}

}  // namespace model
