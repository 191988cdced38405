// The program's entry: the application object does the rest. Linked into
// each program as an object file, so that the C runtime finds WinMain.
#include "framework/win32/cwinapp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  app->Start(instance);
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}
