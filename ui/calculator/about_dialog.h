#pragma once

#include "platform/dialog.h"

// The About box: the application icon, name, version and notice. OK and Enter end it with IDOK,
// Escape and the close box with IDCANCEL; it has no handlers of its own.
class CAboutDialog : public platform::CDialog {
public:
    explicit CAboutDialog(QWidget* parent = nullptr);

protected:
    void DoDataExchange(platform::CDataExchange* pDX) override;
};
