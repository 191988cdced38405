/*
 * Sends a file to the port chunk by chunk. PumpDownload reads each chunk and ChunkWriter writes it
 * whole, retrying short writes and keeping one running count for progress. RunDownload closes the
 * file before clearing alive.
 */
#include "terminal/download_pump.h"

namespace terminal {

namespace {

class ChunkWriter {
 public:
  ChunkWriter(platform::SerialPort& port, const std::atomic<bool>& run,
              const DownloadProgress& progress)
      : port_(port), run_(run), progress_(progress) {}

  // kEndOfFile here means only that the chunk went out whole.
  DownloadEnd Write(const uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
      size_t written = 0;
      const uint32_t error = port_.Write(bytes + done, count - done, &written);
      // Bytes that went out before a write failed were sent all the same.
      done += written;
      Report(written);
      if (error != platform::kOk) return DownloadEnd::kWriteFailed;
      // run is checked only while bytes remain, so a finished chunk returns kEndOfFile and the
      // stop is seen by the outer loop before the next read.
      if (done < count && !run_.load()) return DownloadEnd::kStopped;
    }
    return DownloadEnd::kEndOfFile;
  }

 private:
  void Report(size_t written) {
    sent_ += written;
    if (written > 0 && progress_) progress_(sent_);
  }

  platform::SerialPort& port_;
  const std::atomic<bool>& run_;
  const DownloadProgress& progress_;
  // One writer serves the whole download, so this is the total across all chunks that progress
  // receives.
  uint64_t sent_ = 0;
};

}  // namespace

DownloadEnd PumpDownload(DownloadSource& file, platform::SerialPort& port,
                         const std::atomic<bool>& run,
                         const DownloadProgress& progress) {
  ChunkWriter writer(port, run, progress);
  uint8_t chunk[kDownloadChunk];
  while (run.load()) {
    size_t got = 0;
    if (!file.Read(chunk, sizeof chunk, &got)) return DownloadEnd::kReadFailed;
    if (got == 0) return DownloadEnd::kEndOfFile;
    const DownloadEnd end = writer.Write(chunk, got);
    if (end != DownloadEnd::kEndOfFile) return end;
  }
  return DownloadEnd::kStopped;
}

DownloadEnd RunDownload(std::unique_ptr<DownloadSource> file,
                        platform::SerialPort& port, DownloadFlags& flags,
                        const DownloadProgress& progress) {
  const DownloadEnd end = PumpDownload(*file, port, flags.run, progress);
  // The file is closed before alive clears, so once alive reads false it is no longer open.
  file.reset();
  flags.alive.store(false);
  return end;
}

}  // namespace terminal
