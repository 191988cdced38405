// Sending a file: chunking, short writes, the run flag, and the thread's
// last steps.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "terminal/download_file.h"
#include "terminal/download_pump.h"
#include "tests/lib/scripted_port.h"

namespace {

using terminal::DownloadEnd;
using terminal::DownloadFlags;
using terminal::DownloadSource;
using terminal::PumpDownload;
using terminal::RunDownload;
using test::ScriptedPort;
using Sizes = std::vector<size_t>;

// Byte i is i × 7 modulo 256, so neighbouring bytes differ and a shifted or dropped chunk shows
// up.
std::vector<uint8_t> Content(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  return bytes;
}

// A file in memory; it can fail its n-th read and tells when it is closed.
class MemorySource : public DownloadSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes, bool* closed = nullptr)
      : bytes_(std::move(bytes)), closed_(closed) {}
  ~MemorySource() override {
    if (closed_ != nullptr) *closed_ = true;
  }

  // The read that fails still counts in reads, because the counter is compared before it is
  // incremented. A read at the end returns true with zero bytes.
  bool Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    *got = 0;
    if (reads++ == failRead) return false;
    *got = std::min(capacity, bytes_.size() - at_);
    std::copy_n(bytes_.begin() + at_, *got, buffer);
    at_ += *got;
    return true;
  }

  int reads = 0;
  // With −1 the counter never matches, so no read fails.
  int failRead = -1;

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  bool* closed_;
};

class DownloadTest : public testing::Test {
 protected:
  // The callback records each cumulative count the pump reports, in order.
  DownloadEnd Pump(MemorySource& file) {
    return PumpDownload(file, port, run,
                        [this](uint64_t sent) { progress.push_back(sent); });
  }

  ScriptedPort port;
  std::atomic<bool> run{true};
  std::vector<uint64_t> progress;
};

// Chunks are 256 bytes: 600 goes out as 256, 256 and 88. An empty file writes nothing and reports
// no progress, so its last progress counts as 0.
TEST_F(DownloadTest, FilesGoOutInChunksOf256AsTheyStand) {
  const struct {
    size_t size;
    Sizes writes;
  } cases[] = {
      {0, {}}, {1, {1}}, {256, {256}}, {257, {256, 1}}, {600, {256, 256, 88}},
  };
  for (const auto& c : cases) {
    port.writes.clear();
    progress.clear();
    MemorySource file(Content(c.size));
    EXPECT_EQ(Pump(file), DownloadEnd::kEndOfFile) << c.size;
    EXPECT_EQ(port.WriteSizes(), c.writes) << c.size;
    EXPECT_EQ(port.AllWritten(), Content(c.size)) << c.size;
    EXPECT_EQ(progress.empty() ? 0 : progress.back(), c.size);
  }
}

// Each limit caps one write. The first chunk needs 100, 0 and 156. The second needs 10 then 246,
// and the third 88. Progress is reported only for writes that moved bytes. The fourth read is the
// one that finds the end.
TEST_F(DownloadTest, ShortWritesAreContinuedUntilTheChunkIsOut) {
  port.writeLimits = {100, 0, 156, 10};
  MemorySource file(Content(600));
  EXPECT_EQ(Pump(file), DownloadEnd::kEndOfFile);
  EXPECT_EQ(port.WriteSizes(), (Sizes{100, 0, 156, 10, 246, 88}));
  EXPECT_EQ(port.AllWritten(), Content(600));
  EXPECT_EQ(progress, (std::vector<uint64_t>{100, 256, 266, 512, 600}));
  EXPECT_EQ(file.reads, 4) << "each chunk whole before the next read";
}

// Run is cleared during the first write. That chunk is still finished, but no second read follows.
TEST_F(DownloadTest, ClearingRunStopsAfterTheChunkInProgress) {
  port.onWrite = [this](int index) {
    if (index == 0) run = false;
  };
  MemorySource file(Content(600));
  EXPECT_EQ(Pump(file), DownloadEnd::kStopped);
  EXPECT_EQ(port.WriteSizes(), Sizes{256});
  EXPECT_EQ(file.reads, 1);
}

// A line held by XOFF makes the port's writes come back short; a stop must
// not wait for the rest of the chunk.
TEST_F(DownloadTest, ClearingRunDuringAShortWriteStopsAtOnce) {
  // The first write sends 40 bytes and the second none. Clearing run during that empty write ends
  // the pump before it retries.
  port.writeLimits = {40, 0, 0};
  port.onWrite = [this](int index) {
    if (index == 1) run = false;
  };
  MemorySource file(Content(600));
  EXPECT_EQ(Pump(file), DownloadEnd::kStopped);
  EXPECT_EQ(port.WriteSizes(), (Sizes{40, 0}));
}

TEST_F(DownloadTest, AFailedReadOrWriteEndsTheDownload) {
  MemorySource unreadable(Content(600));
  // The first chunk goes out, and then the second read fails.
  unreadable.failRead = 1;
  EXPECT_EQ(Pump(unreadable), DownloadEnd::kReadFailed);
  EXPECT_EQ(port.WriteSizes(), Sizes{256});

  port.writes.clear();
  // The error is set once one write is recorded, so the second write of this file fails.
  port.onWrite = [this](int) {  // the second write of this download fails
    if (port.writes.size() == 1)
      port.writeError = platform::kErrorOperationAborted;
  };
  MemorySource file(Content(600));
  EXPECT_EQ(Pump(file), DownloadEnd::kWriteFailed);
  EXPECT_EQ(file.reads, 2) << "nothing more is read after the failure";
}

TEST_F(DownloadTest, NothingIsSentWhenRunIsAlreadyClear) {
  run = false;
  MemorySource file(Content(600));
  EXPECT_EQ(Pump(file), DownloadEnd::kStopped);
  EXPECT_EQ(file.reads, 0);
  EXPECT_TRUE(port.writes.empty());
}

// The thread closes the file first and clears alive last, so that whoever
// waits on alive may reuse the file and the flags at once.
TEST_F(DownloadTest, TheThreadClosesTheFileThenClearsAlive) {
  // The Watch destructor runs when the file is closed. It records whether alive was still set at
  // that moment.
  DownloadFlags flags;
  flags.run = true;
  flags.alive = true;
  bool closed = false;
  bool aliveAtClose = false;
  struct Watch : MemorySource {
    Watch(bool* closed, DownloadFlags& f, bool* alive)
        : MemorySource(Content(300), closed), flags(f), aliveAtClose(alive) {}
    ~Watch() override { *aliveAtClose = flags.alive; }
    DownloadFlags& flags;
    bool* aliveAtClose;
  };
  EXPECT_EQ(RunDownload(std::make_unique<Watch>(&closed, flags, &aliveAtClose),
                        port, flags),
            DownloadEnd::kEndOfFile);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(aliveAtClose);
  EXPECT_FALSE(flags.alive);
  // 300 bytes go out as 256 and 44.
  EXPECT_EQ(port.WriteSizes(), (Sizes{256, 44}));
}

TEST(DownloadFile, ReadsAFileFromDiskAndRefusesAMissingOne) {
  const auto path = std::filesystem::temp_directory_path() /
                    "terminal_download_file_test.bin";
  const std::vector<uint8_t> content = Content(600);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()), content.size());
  }
  ScriptedPort port;
  std::atomic<bool> run{true};
  auto file = terminal::OpenDownloadFile(path.string());
  ASSERT_NE(file, nullptr);
  // Progress is not passed, so no callback is given here.
  EXPECT_EQ(PumpDownload(*file, port, run), DownloadEnd::kEndOfFile);
  EXPECT_EQ(port.WriteSizes(), (Sizes{256, 256, 88}));
  EXPECT_EQ(port.AllWritten(), content);
  // The file is closed before it is deleted. The same path then serves as a file that does not
  // exist.
  file.reset();
  std::filesystem::remove(path);

  EXPECT_EQ(terminal::OpenDownloadFile(path.string()), nullptr);
}

}  // namespace
