// A record the reader cannot allocate: the framework's memory exception,
// and nothing left behind. The records' blocks come from the nothrow form
// of operator new, which this test program replaces so that it can refuse.
#include <gtest/gtest.h>

#include <new>

#include "config-tool/model/cfg_format.h"
#include "framework/afx_exceptions.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "tests/model/cfg_fixture.h"

namespace {

// Refuse the nth nothrow allocation from now on (0: refuse none).
int refuseAllocation = 0;

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (refuseAllocation > 0 && --refuseAllocation == 0) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

using test::ByteWriter;
using test::CfgFileTest;

TEST_F(CfgFileTest, NoMemoryForARecordIsTheMemoryException) {
  const std::string path = PathOf("three.cfg");
  WriteBytes(path, ByteWriter()
                       .Header(3)
                       .Record(20, 0, {5})
                       .Record(21, 0, {'a'})
                       .Record(21, 1, {'b'})
                       .bytes);
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    CArchive archive(&file, CArchive::load);
    model::ItemRecordList records;
    refuseAllocation = 2;
    EXPECT_THROW(model::LoadConfigRecords(archive, records), CMemoryException);
    refuseAllocation = 0;
    // The record before the failure is in the list, for the caller to free.
    EXPECT_EQ(records.size(), 1u);
  }
  model::ItemRecordList records;
  std::string error;
  refuseAllocation = 3;
  EXPECT_FALSE(model::ReadConfigFile(path, records, error));
  refuseAllocation = 0;
  EXPECT_TRUE(records.empty());
  EXPECT_NE(error.find("memory"), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
