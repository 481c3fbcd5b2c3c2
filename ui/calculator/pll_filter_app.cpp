#include "ui/calculator/pll_filter_app.h"

#include "ui/calculator/app_resources.h"
#include "ui/calculator/pll_filter_dialog.h"

CPllFilterApp::CPllFilterApp() {
    m_helpResource = kHelpResource;
    m_pszAppName = "Torvo PLL Filter";
    m_pszVersion = "1.0.0.1";
    // Lets the desktop match the window to the installed entry and its icon.
    m_pszDesktopFileName = "io.torvo.PllFilter";
}

// The dialog's modal loop is the program's main loop; returning false ends the program with it.
bool CPllFilterApp::InitInstance() {
    Enable3dControlsStatic();

    CPllFilterDialog dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog is gone once this function returns; nothing may reach it through the app.
    m_pMainWnd = nullptr;
    return false;
}
