// The registry profile of the application and its recent-file list.
#include <string>

#include "framework/win32/cwinapp.h"

namespace {

constexpr const char* kRecentFileSection = "Recent File List";

// Index 0 gives File1, so the stored entries count from one.
std::string RecentFileEntry(size_t index) {
  return "File" + std::to_string(index + 1);
}

}  // namespace

// HKEY_CURRENT_USER\Software\<key>\<application>\<section>; nullptr when
// there is no key word yet or the key cannot be opened (or created).
HKEY CWinApp::OpenSectionKey(const char* section, bool create) const {
  if (m_registryKey.empty()) return nullptr;
  // m_title comes from Start, so profile calls made before Start build a path with an empty
  // application part.
  const std::string path =
      "Software\\" + m_registryKey + "\\" + m_title + "\\" + section;
  HKEY key = nullptr;
  // Creating also makes any missing keys along the path; a plain open fails when the section does
  // not exist yet.
  const LONG result =
      create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                               REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                               nullptr, &key, nullptr)
             : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ,
                             &key);
  return result == ERROR_SUCCESS ? key : nullptr;
}

std::string CWinApp::GetProfileString(const char* section, const char* entry,
                                      const char* defaultValue) const {
  std::string value = defaultValue != nullptr ? defaultValue : "";
  HKEY key = OpenSectionKey(section, false);
  if (key == nullptr) return value;
  DWORD type = 0;
  DWORD size = 0;
  // The first query passes no buffer and only learns the type and the byte size; any type other
  // than REG_SZ keeps the default.
  if (RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) ==
          ERROR_SUCCESS &&
      type == REG_SZ) {
    // One byte beyond size keeps the text terminated even if it was stored without a NUL; strnlen
    // then drops the stored terminator, so abc stored as four bytes comes back as three
    // characters.
    std::string text(size + 1, '\0');
    if (RegQueryValueExA(key, entry, nullptr, &type,
                         reinterpret_cast<BYTE*>(text.data()),
                         &size) == ERROR_SUCCESS) {
      text.resize(strnlen(text.c_str(), size));
      value = text;
    }
  }
  RegCloseKey(key);
  return value;
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry,
                                 const char* value) const {
  HKEY key = OpenSectionKey(section, true);
  if (key == nullptr) return FALSE;
  // A null value deletes the entry; otherwise the byte count includes the terminating NUL.
  const LONG result =
      value == nullptr
          ? RegDeleteValueA(key, entry)
          : RegSetValueExA(key, entry, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(value),
                           static_cast<DWORD>(strlen(value) + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

int CWinApp::GetProfileInt(const char* section, const char* entry,
                           int defaultValue) const {
  HKEY key = OpenSectionKey(section, false);
  if (key == nullptr) return defaultValue;
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  const LONG result = RegQueryValueExA(key, entry, nullptr, &type,
                                       reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // A value of a type other than REG_DWORD, or one larger than four bytes, gives the default.
  if (result != ERROR_SUCCESS || type != REG_DWORD) return defaultValue;
  return static_cast<int>(value);
}

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles) {
  m_maxRecentFiles = maxRecentFiles;
  m_recentFiles.clear();
  // Empty or absent entries are skipped, so gaps close up: with only File1 and File3 set, the list
  // holds two paths.
  for (size_t i = 0; i < maxRecentFiles; ++i) {
    const std::string path =
        GetProfileString(kRecentFileSection, RecentFileEntry(i).c_str(), "");
    if (!path.empty()) m_recentFiles.push_back(path);
  }
}

void CWinApp::AddToRecentFileList(const std::string& path) {
  if (m_maxRecentFiles == 0) return;
  // The path moves to the front without duplicates: with a limit of 4, [a,b,c,d] plus c gives
  // [c,a,b,d], and then e gives [e,c,a,b].
  std::erase(m_recentFiles, path);
  m_recentFiles.insert(m_recentFiles.begin(), path);
  if (m_recentFiles.size() > m_maxRecentFiles)
    m_recentFiles.resize(m_maxRecentFiles);
  // Write results are not checked; without a registry key the list is kept only in memory.
  for (size_t i = 0; i < m_recentFiles.size(); ++i)
    WriteProfileString(kRecentFileSection, RecentFileEntry(i).c_str(),
                       m_recentFiles[i].c_str());
}
