/*
 * Constructs the About box from the IDD_ABOUTBOX dialog template.
 */
#include "config-tool/shell/about_dlg.h"

#include "config-tool/shell/resource.h"

CConfigAboutDlg::CConfigAboutDlg() : CDialog(IDD_ABOUTBOX) {}
