// CMirrorFile on its own, as a document's save uses it: the target changes
// only on a Close() after which every byte was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/cfile_mirror.h"
#include "tests/model/cfg_fixture.h"

namespace {

using test::Bytes;
using test::CfgFileTest;
using test::FailingMirrorFile;

TEST_F(CfgFileTest, MirrorFileReplacesTheTargetOnlyWhenComplete) {
  const std::string path = PathOf("target.bin");
  const std::string temp = path + CMirrorFile::kTempSuffix;
  const Bytes old = {1, 2, 3};
  const Bytes fresh = {9, 8, 7, 6, 5, 4};
  enum class End { kClose, kAbort, kDestroy };
  const struct {
    const char* name;
    uint64_t failAt;
    End end;
    bool replaced;
  } cases[] = {
      {"complete", UINT64_MAX, End::kClose, true},
      // The writer ignored the failed write and closed all the same.
      {"a write failed", 2, End::kClose, false},
      {"abandoned", UINT64_MAX, End::kAbort, false},
      {"destroyed while open", UINT64_MAX, End::kDestroy, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, old);
    {
      FailingMirrorFile file;
      file.failAt = c.failAt;
      ASSERT_TRUE(
          file.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate));
      EXPECT_TRUE(std::filesystem::exists(temp));
      EXPECT_EQ(ReadBytes(path), old) << "untouched while writing";
      file.Write(fresh.data(), 3);
      file.Write(fresh.data() + 3, 3);
      if (c.end == End::kClose) {
        EXPECT_EQ(file.Close(), c.replaced);
      } else if (c.end == End::kAbort) {
        file.Abort();
      }
    }
    EXPECT_EQ(ReadBytes(path), c.replaced ? fresh : old);
    EXPECT_FALSE(std::filesystem::exists(temp));
  }
}

}  // namespace
