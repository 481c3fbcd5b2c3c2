#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/platform/test_app.h"

namespace {

TestApp* g_testApp = nullptr;

}  // namespace

TestApp& testApp() {
    return *g_testApp;
}

int main(int argc, char** argv) {
    // Widgets need a platform even where there is no display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests run in a fresh process, away from Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Platform Test"));
    TestApp testAppInstance;
    g_testApp = &testAppInstance;
    const int result = RUN_ALL_TESTS();
    testAppInstance.ExitInstance();
    return result;
}
