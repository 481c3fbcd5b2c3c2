#pragma once

#include "platform/dialog.h"

// The application: runs the calculator dialog as its only window and ends when it closes.
class CPllFilterApp : public platform::CWinApp {
public:
    CPllFilterApp();

    bool InitInstance() override;
};
