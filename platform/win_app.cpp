#include <QFile>
#include <QGuiApplication>
#include <QTextBrowser>

#include "platform/dialog.h"
#include "platform/message_box.h"

namespace platform {

namespace {

CWinApp* g_application = nullptr;

constexpr QSize kHelpWindowSize{480, 520};

}  // namespace

CWinApp::CWinApp() {
    if (g_application != nullptr) {
        qFatal("CWinApp: a second application object was constructed; there must be exactly one");
    }
    g_application = this;
}

CWinApp::~CWinApp() {
    delete m_helpWindow;
    g_application = nullptr;
}

CWinApp* CWinApp::instance() {
    return g_application;
}

bool CWinApp::InitInstance() {
    return true;
}

int CWinApp::ExitInstance() {
    delete m_helpWindow;
    return 0;
}

bool CWinApp::OnCommand(unsigned id) {
    if (id == ID_HELP) {
        OnHelp();
        return true;
    }
    return false;
}

// Stands in for a help viewer of its own: a plain window beside the dialog, not blocked by it.
void CWinApp::OnHelp() {
    if (m_helpWindow == nullptr) {
        if (m_helpResource == nullptr) {
            return;
        }
        QFile help(QString::fromUtf8(m_helpResource));
        if (!help.open(QIODevice::ReadOnly)) {
            // F1 that does nothing at all looks like a dead key: say why no help comes.
            showMessageBox(m_pMainWnd, QStringLiteral("The help text could not be loaded."),
                           QGuiApplication::applicationDisplayName(), MB_ICONEXCLAMATION);
            return;
        }
        auto* browser = new QTextBrowser;
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setOpenExternalLinks(true);
        browser->setHtml(QString::fromUtf8(help.readAll()));
        browser->setWindowTitle(QGuiApplication::applicationDisplayName() +
                                QStringLiteral(" Help"));
        browser->resize(kHelpWindowSize);
        m_helpWindow = browser;
    }
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}

// Qt already draws the controls in the desktop's own style: there is nothing to turn on.
bool CWinApp::Enable3dControlsStatic() {
    return true;
}

}  // namespace platform
