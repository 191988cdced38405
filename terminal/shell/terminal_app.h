// CTerminalApp: Mirandex runs its one dialog and ends when it closes.
#pragma once

#include "framework/win32/cwinapp.h"

class CTerminalApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};
