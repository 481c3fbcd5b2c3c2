#include "ui/calculator/about_dialog.h"

#include <array>

#include "ui/calculator/app_resources.h"
#include "ui/calculator/resource.h"

using platform::ControlKind;
using platform::kNoControlId;

namespace {

using enum platform::ControlStyle;

constexpr std::array<platform::ControlTemplate, 4> kControls{{
    {ControlKind::Icon, kNoControlId, "", 7, 7, 20, 20, 0, kAppIconResource, "Application icon"},
    // Wraps over two lines by the width of the box; an ampersand would be shown as it is.
    {ControlKind::Label, kNoControlId, "Torvo PLL Filter Calculator Version 1.0", 40, 10, 96, 17,
     kNoPrefix | kGroup},
    {ControlKind::Label, kNoControlId, "Copyright (C) 2026 Torvo", 39, 28, 119, 8, kGroup},
    {ControlKind::DefPushButton, platform::IDOK, "OK", 178, 7, 50, 14, kTabStop | kGroup, nullptr,
     "OK", "IDOK"},
}};

constinit const platform::DialogTemplate kAboutTemplate{
    IDD_ABOUTBOX, "About Torvo PLL Filter", 0, 0, 235, 55, "MS Sans Serif", 8, platform::kSysMenu,
    kControls,
};

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : platform::CDialog(kAboutTemplate, parent) {
    initAppResources();
}

// Nothing to exchange: OK only ends the box.
void CAboutDialog::DoDataExchange(platform::CDataExchange*) {}
