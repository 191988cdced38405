// Identifiers of Orvantis's resources and controls. The buttons' command
// identifiers are the document's commands (model::ConfigCommand).
#pragma once

#define IDD_ABOUTBOX 100
#define IDD_CONFIG_FORM 101
#define IDD_PASSWORD 102
#define IDD_SELECT_ITEMS 103
#define IDR_MAINFRAME 128

#define IDC_COMM_PORT 1001
#define IDC_PASSWORD 1003
#define IDC_LOAD_FROM_TESTER 1007
#define IDC_OPEN_FILE 1008
#define IDC_SAVE_AS 1009
#define IDC_SEND_TO_TESTER 1010
#define IDC_SET_CLOCK 1011
#define IDC_SUMMARY 1013

// The item-selection dialog's buttons.
#define IDC_SELECT_ALL 3
#define IDC_SELECT_NONE 4

// The framework's own: the application's title, About and Exit.
#define IDS_APP_TITLE 57344
#define IDM_APP_ABOUT 57664
#define IDM_APP_EXIT 57665
