// The .cfg reader on any bytes: it either reads records or raises one of
// its two exceptions, never anything else; the records it reads are whole
// (at most 250 data bytes, at most 2000 of them), and written back and read
// again they come out the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "config-tool/model/cfg_format.h"
#include "framework/afx_exceptions.h"
#include "framework/carchive.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"

namespace {

// Reads bytes as a .cfg file; true when it was accepted.
bool Load(const uint8_t* bytes, size_t size, model::ItemRecordList& records) {
  fuzz::MemoryFile file(bytes, size);
  CArchive archive(&file, CArchive::load);
  try {
    model::LoadConfigRecords(archive, records);
    return true;
  } catch (const CArchiveException& e) {
    FUZZ_CHECK(e.m_cause == CArchiveException::badIndex ||
               e.m_cause == CArchiveException::endOfFile);
    FUZZ_CHECK(!e.GetErrorMessage().empty());
  } catch (const CMemoryException&) {
  }
  return false;
}

bool SameRecords(const model::ItemRecordList& a,
                 const model::ItemRecordList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size() ||
        std::memcmp(a[i].bytes(), b[i].bytes(), a[i].size()) != 0)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  model::ItemRecordList records;
  if (!Load(data, size, records)) return 0;
  FUZZ_CHECK(records.size() <= static_cast<size_t>(model::kCfgMaxRecords));
  for (const auto& record : records.records())
    FUZZ_CHECK(record->size() <= 4 + model::ItemRecord::kMaxDataBytes);

  fuzz::MemoryFile stored;
  CArchive out(&stored, CArchive::store);
  model::StoreConfigRecords(out, records);
  FUZZ_CHECK(!out.WriteFailed());
  model::ItemRecordList again;
  FUZZ_CHECK(Load(stored.bytes().data(), stored.bytes().size(), again));
  FUZZ_CHECK(SameRecords(records, again));
  return 0;
}
