/*
 * Sets up the application object. InitInstance fixes the registry key, lists the ports, reads the
 * bare-board setting and registers one document template. The template's document factory ties
 * each new CConfigDoc to the application's settings, password prompt and command UI. Commands not
 * in the application's own one-entry map go on to CWinApp.
 */
#include "config-tool/shell/config_app.h"

#include "config-tool/model/comm_port_list.h"
#include "config-tool/model/config_doc.h"
#include "config-tool/shell/about_dlg.h"
#include "config-tool/shell/config_view.h"
#include "config-tool/shell/main_frame.h"
#include "config-tool/shell/resource.h"
#include "platform/serial_port.h"

namespace {

// The single application instance, which ConfigApp hands to the windows that read its fields.
CConfigApp theApp;

}  // namespace

const CommandEntry<CConfigApp> CConfigApp::kCommandMap[] = {
    {IDM_APP_ABOUT, &CConfigApp::OnAppAbout},
};

CConfigApp& ConfigApp() { return theApp; }

BOOL CConfigApp::InitInstance() {
  Enable3dControls();
  // This comes before GetProfileInt and the document's CommPort read, because both use the profile
  // it selects.
  SetRegistryKey("TALVERN");
  LoadStdProfileSettings(4);
  // Before the form's first update, which fills the port box from it.
  EnumerateCommPorts();
  // A missing value reads as 0, which turns bare-board mode off.
  bareBoardTest = GetProfileInt(kSettingsSection, "BARE_BOARD_TEST", 0);
  docTemplate = new CSingleDocTemplate(
      IDR_MAINFRAME, [this] { return CreateDocument(); },
      [] { return std::make_unique<CMainFrame>(); },
      [] { return std::make_unique<CConfigView>(); });
  AddDocTemplate(docTemplate);
  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  // If the command line cannot be carried out, start-up ends with FALSE before any window is
  // shown.
  if (!ProcessShellCommand(commandLine)) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOW);
  UpdateWindow(m_pMainWnd->GetSafeHwnd());
  return TRUE;
}

// The document reads "CommPort" as it is made: after the key word is set.
std::unique_ptr<CDocument> CConfigApp::CreateDocument() {
  auto doc = std::make_unique<model::CConfigDoc>(settings_,
                                                 platform::CreateSerialPort());
  // These point at members of the application. The destructor drops the template first, so the
  // document goes before them.
  doc->link().SetPasswordPrompt(&passwordPrompt_);
  doc->SetTransferUi(&commandUi_);
  doc->SetCommandUi(&commandUi_);
  return doc;
}

bool CConfigApp::OnCmdMsg(UINT id) {
  // The application's own map is tried first; only unmatched identifiers reach CWinApp.
  return DispatchCommand(*this, kCommandMap, id) || CWinApp::OnCmdMsg(id);
}

void CConfigApp::OnAppAbout() {
  CConfigAboutDlg about;
  about.DoModal();
}

void CConfigApp::EnumerateCommPorts() {
  commPorts =
      model::ArrangeCommPorts(common::ListSystemPorts(model::kCommPortLimits));
}
