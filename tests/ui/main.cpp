#include <gtest/gtest.h>

#include <QApplication>

// Widgets need a QApplication, and one without a display needs the offscreen platform; it must be
// chosen before the QApplication exists, also when tests are only listed.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
