#include <QApplication>

#include "platform/dialog.h"

// The program's entry: the application object, constructed during static initialisation,
// runs the program from InitInstance.
int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    platform::CWinApp* app = platform::CWinApp::instance();
    if (app == nullptr) {
        qFatal("main: the program defines no application object");
    }
    // The display name is left unset: Qt would append it to every window's caption.
    if (app->m_pszAppName != nullptr) {
        QCoreApplication::setApplicationName(QString::fromUtf8(app->m_pszAppName));
    }
    if (app->m_pszVersion != nullptr) {
        QCoreApplication::setApplicationVersion(QString::fromUtf8(app->m_pszVersion));
    }
    if (app->m_pszDesktopFileName != nullptr) {
        QGuiApplication::setDesktopFileName(QString::fromUtf8(app->m_pszDesktopFileName));
    }
    if (app->InitInstance()) {
        QApplication::exec();
    }
    return app->ExitInstance();
}
