// CConfigApp: Orvantis's application object. It fixes where the settings
// live, builds the port list, reads "BARE_BOARD_TEST", binds the document,
// the main frame and the form view into one document template, carries
// out the command line and opens the About box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config-tool/shell/password_dlg.h"
#include "config-tool/shell/registry_settings.h"
#include "config-tool/shell/shell_command_ui.h"
#include "framework/command_map.h"
#include "framework/win32/csingledoctemplate.h"
#include "framework/win32/cwinapp.h"

class CConfigApp : public CWinApp {
 public:
  CConfigApp() = default;
  // The document refers to this object's settings and prompts: it goes
  // before them.
  ~CConfigApp() override { AddDocTemplate(nullptr); }
  BOOL InitInstance() override;
  bool OnCmdMsg(UINT id) override;

  // Rebuilds commPorts from the registry's SERIALCOMM key.
  void EnumerateCommPorts();

  // The fields of the application, in this order.
  CSingleDocTemplate* docTemplate = nullptr;  // owned by the framework
  std::vector<std::string> commPorts;         // in display order
  int bareBoardTest = 0;

 private:
  static const CommandEntry<CConfigApp> kCommandMap[];
  void OnAppAbout();
  std::unique_ptr<CDocument> CreateDocument();

  RegistrySettings settings_{*this};
  ShellCommandUi commandUi_;
  DialogPasswordPrompt passwordPrompt_;
};

// The one application object, for the windows that read its fields.
CConfigApp& ConfigApp();
