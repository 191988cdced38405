/*
 * Opens an existing file with CreateFileA, sharing mode 0, and wraps the handle in a
 * DownloadSource that closes it when destroyed. Read passes on ReadFile's success and byte count.
 */
#include "terminal/shell/download_source_win32.h"

#include <windows.h>

namespace {

class Win32FileSource final : public terminal::DownloadSource {
 public:
  explicit Win32FileSource(HANDLE file) : m_hFile(file) {}
  ~Win32FileSource() override { CloseHandle(m_hFile); }
  Win32FileSource(const Win32FileSource&) = delete;
  Win32FileSource& operator=(const Win32FileSource&) = delete;

  bool Read(uint8_t* buffer, size_t capacity, size_t* got) override {
    // Starts at 0, so got holds a defined count even when ReadFile fails; success with 0 bytes is
    // the end of the file.
    DWORD read = 0;
    const BOOL ok =
        ReadFile(m_hFile, buffer, static_cast<DWORD>(capacity), &read, nullptr);
    *got = read;
    return ok != FALSE;
  }

 private:
  HANDLE m_hFile;
};

}  // namespace

std::unique_ptr<terminal::DownloadSource> OpenDownloadSource(
    const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32FileSource>(file);
}
