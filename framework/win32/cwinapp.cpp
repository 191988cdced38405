/*
 * Keeps one global application pointer, which the constructor sets and the destructor clears only
 * while it still points at this object, so the free Afx functions can reach the application from
 * anywhere. Start records the module and a title. Run pumps messages until the queue ends, then
 * returns ExitInstance's result. The Afx helpers fall back to the process module or an empty name
 * when no application exists.
 */
#include "framework/win32/cwinapp.h"

#include "framework/win32/csingledoctemplate.h"

namespace {

CWinApp* theOnlyApp = nullptr;

// Example: a module path of C:\bin\tool.exe gives tool; a name with no dot is kept whole.
std::string ModuleBaseName(HINSTANCE instance) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(instance, path, MAX_PATH);
  std::string name = path;
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace

CWinApp::CWinApp() { theOnlyApp = this; }

CWinApp::~CWinApp() {
  if (theOnlyApp == this) theOnlyApp = nullptr;
}

void CWinApp::Start(HINSTANCE instance) {
  m_hInstance = instance;
  char title[256] = {};
  if (LoadStringA(instance, AFX_IDS_APP_TITLE, title, sizeof title) > 0)
    m_title = title;
  else
    m_title = ModuleBaseName(instance);
}

int CWinApp::Run() {
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 on error, so the loop ends on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (m_pMainWnd != nullptr && m_pMainWnd->PreTranslateMessage(&msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT id) const {
  return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(id));
}

CWinApp* AfxGetApp() { return theOnlyApp; }

HINSTANCE AfxGetResourceHandle() {
  return theOnlyApp != nullptr ? theOnlyApp->m_hInstance
                               : GetModuleHandleA(nullptr);
}

const char* AfxGetAppName() {
  return theOnlyApp != nullptr ? theOnlyApp->m_title.c_str() : "";
}

int AfxMessageBox(const char* text, UINT type) {
  HWND owner = nullptr;
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd != nullptr)
    owner = app->m_pMainWnd->GetSafeHwnd();
  // A box asked for by a modal dialog belongs to that dialog.
  if (owner != nullptr) owner = GetLastActivePopup(owner);
  return MessageBoxA(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(const std::string& text, UINT type) {
  return AfxMessageBox(text.c_str(), type);
}
