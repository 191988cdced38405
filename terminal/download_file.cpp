/*
 * Wraps a stdio file opened in binary mode as a DownloadSource that owns the FILE and closes it
 * when destroyed. Read passes on fread's count, which is 0 at end of file, and fails only when
 * ferror is set.
 */
#include "terminal/download_file.h"

#include <cstdio>

namespace terminal {

namespace {

class StdioSource : public DownloadSource {
 public:
  explicit StdioSource(std::FILE* file) : file_(file) {}
  ~StdioSource() override { std::fclose(file_); }
  StdioSource(const StdioSource&) = delete;
  StdioSource& operator=(const StdioSource&) = delete;

  bool Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    *got = std::fread(buffer, 1, capacity, file_);
    return std::ferror(file_) == 0;
  }

 private:
  std::FILE* file_;
};

}  // namespace

std::unique_ptr<DownloadSource> OpenDownloadFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  return std::make_unique<StdioSource>(file);
}

}  // namespace terminal
