#pragma once

#include <vector>

#include "platform/dialog.h"

// The test program's one application object; records the commands routed to it.
class TestApp : public platform::CWinApp {
public:
    bool OnCommand(unsigned id) override {
        m_commands.push_back(id);
        return CWinApp::OnCommand(id);
    }
    void OnHelp() override {
        ++m_helpCalls;
        if (m_realHelp) {
            CWinApp::OnHelp();
        }
    }

    void reset() {
        ExitInstance();
        m_commands.clear();
        m_helpCalls = 0;
        m_realHelp = false;
        m_helpResource = nullptr;
        m_pMainWnd = nullptr;
    }

    std::vector<unsigned> m_commands;
    int m_helpCalls = 0;
    bool m_realHelp = false;  // true: the layer's help window opens
};

TestApp& testApp();
