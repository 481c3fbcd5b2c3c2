// Resource identifiers, shared by the C++ code and the Windows resource script.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_PLLFILTER_DIALOG 102
#define IDR_MAINFRAME 128
#define IDB_FILTER_SCHEMATIC 130

#define IDC_CALCULATE 1000
#define IDC_OSC_FREQ 1001
#define IDC_BUS_FREQ 1002
#define IDC_REFDV 1003
#define IDC_SYNR 1004
#define IDC_CP_VALUE 1005
#define IDC_C_VALUE 1006
#define IDC_R_VALUE 1007
#define IDC_SERIES_E12 1010
#define IDC_SERIES_E24 1011
#define IDC_LOCK_TIME 1012
#define IDC_MARGIN_LOW 1013
#define IDC_MARGIN_MEDIUM 1014
#define IDC_MARGIN_HIGH 1015

#define ID_SYSMENU_ABOUT 0x0010
#define ID_SYSMENU_LOOP_ANALYSIS 0x0020
