#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QTextBrowser>

#include "dialog_fixture.h"
#include "modal_closer.h"
#include "ui/calculator/icon_origin.h"
#include "ui/calculator/pll_filter_app.h"

namespace {

// An application object that records the commands routed to it instead of opening help.
class RecordingApp : public platform::CWinApp {
public:
    bool OnCommand(unsigned id) override {
        commands.push_back(id);
        return true;
    }
    std::vector<unsigned> commands;
};

using ShellTest = DialogTest;

TEST_F(ShellTest, F1AloneIssuesTheHelpCommand) {
    RecordingApp app;
    for (Qt::KeyboardModifiers modifiers :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        pressKey(dialog.focusWidget(), Qt::Key_F1, modifiers);
    }
    EXPECT_TRUE(app.commands.empty());
    pressKey(edit("IDC_OSC_FREQ"), Qt::Key_F1);
    EXPECT_EQ(app.commands, std::vector<unsigned>{platform::ID_HELP});
    EXPECT_EQ(dialog.handlerRuns, 0);
}

TEST_F(ShellTest, DragIconIsTheApplicationIconInBothSizes) {
    const platform::HICON icon = dialog.OnQueryDragIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_FALSE(dialog.windowIcon().isNull());
}

// Minimised, the window shows nothing but the application icon, centred in the client area.
TEST_F(ShellTest, MinimisedWindowPaintsTheIconCentred) {
    dialog.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog.IsIconic(); }, kWindowMilliseconds));
    // The dialog's own painting, without the controls that a minimised window does not show.
    QImage painted(dialog.size(), QImage::Format_RGB32);
    painted.fill(Qt::black);
    dialog.render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);

    QImage expected(painted.size(), QImage::Format_RGB32);
    expected.fill(dialog.palette().color(QPalette::Window));
    const QPoint origin = iconOrigin(painted.width(), painted.height(), 32, 32);
    QPainter(&expected).drawPixmap(origin, dialog.OnQueryDragIcon().pixmap(32, 32));
    EXPECT_EQ(painted, expected);
}

// F1 reaches the application object, which opens the calculator's own help page.
TEST_F(ShellTest, F1OpensTheHelpPage) {
    CPllFilterApp app;
    pressKey(edit("IDC_OSC_FREQ"), Qt::Key_F1);
    std::vector<QTextBrowser*> helpWindows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(window)) {
            helpWindows.push_back(browser);
        }
    }
    ASSERT_EQ(helpWindows.size(), 1u);
    EXPECT_TRUE(helpWindows[0]->isVisible());
    EXPECT_EQ(helpWindows[0]->documentTitle(), "Torvo PLL Filter Help");
    EXPECT_EQ(dialog.handlerRuns, 0);
    app.ExitInstance();
}

// The calculator is the application's only window: InitInstance runs it modally as the main
// window and ends the application when it closes.
TEST(ApplicationTest, RunsTheCalculatorAsTheMainWindowUntilItCloses) {
    CPllFilterApp app;
    QString title;
    bool wasMainWindow = false;
    ModalCloser closer([&](QDialog* window) {
        title = window->windowTitle();
        wasMainWindow = app.m_pMainWnd == window;
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(closer.opened, 1);
    EXPECT_FALSE(closer.forced);
    EXPECT_EQ(title, "Torvo PLL Filter Calculator v1.0");
    EXPECT_TRUE(wasMainWindow);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

}  // namespace
