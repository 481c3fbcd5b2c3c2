#pragma once

#include <QIcon>
#include <QString>

namespace platform {

// The dialog layer's string: owned text, compared by content.
using CString = QString;

// A loaded icon; a shared resource, never destroyed by its user.
using HICON = QIcon;

// Dialog results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Window-menu (system) commands. The four low bits are the window manager's own and take no
// part in comparisons.
constexpr unsigned SC_MASK = 0xFFF0;
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_CLOSE = 0xF060;
constexpr unsigned SC_RESTORE = 0xF120;

// The help command that F1 issues.
constexpr unsigned ID_HELP = 57670;

// Message-box types, combined with |.
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_ICONERROR = 0x0010;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;

// GetSystemMetrics indexes: the size of a window's large icon.
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

// Menu item flags for CMenu::AppendMenu, and the states CMenu::EnableMenuItem sets and reports.
constexpr unsigned MF_STRING = 0x0000;
constexpr unsigned MF_SEPARATOR = 0x0800;
constexpr unsigned MF_ENABLED = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;

}  // namespace platform
