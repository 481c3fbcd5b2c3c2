#pragma once

#include "platform/win_types.h"

// The application's resources: the Qt resources linked in from the resource library and the
// string table. Safe to call any number of times; the first call registers them.
void initAppResources();

// The application icon in all its sizes; registers the resources first.
platform::HICON loadAppIcon();

inline constexpr const char* kAppIconResource = ":/res/torvo-pll-filter.ico";
inline constexpr const char* kHelpResource = ":/res/help.html";
