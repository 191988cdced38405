// Identifiers of Mirandex's resources, shared by the resource script and
// the code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_TERMINAL 102
#define IDR_MAINFRAME 128

#define IDC_IMAGE 1001
#define IDC_ACTION 1006
#define IDC_BAUD 1140
#define IDC_PORT 1141
#define IDC_MODE 1142
#define IDC_INVERT 1143
#define IDC_TEXT 1147

#define IDM_ABOUTBOX 0x2000
