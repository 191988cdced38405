/*
 * Builds the about box from the IDD_ABOUTBOX dialog resource.
 */
#include "terminal/shell/about_dlg.h"

#include "terminal/shell/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
