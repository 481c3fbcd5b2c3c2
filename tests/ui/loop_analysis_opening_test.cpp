/*
 * Checks the ways the calculator dialog reaches the Loop Analysis window: its system-menu entry,
 * Ctrl+L, and opening it a second time, which must bring back the same window rather than build
 * another. The fixture's `dialog`, `window()` and helpers drive each test, and `analysisEntry`
 * finds the menu action by the command id in its data. The keyboard tests make the window active
 * and wait for that before sending keys, since key events go to the active window. They also cover
 * Escape, F1 and the Tab order.
 */
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "analysis_fixture.h"
#include "ui/calculator/resource.h"

// How the Loop Analysis window is reached from the calculator, and that there is only ever one.

namespace {

using LoopAnalysisOpeningTest = AnalysisWindowTest;

// Matches on the command id held in each action's data, not on text or position; returns nullptr
// when no action carries that id.
QAction* analysisEntry(platform::CMenu* menu) {
    for (QAction* entry : menu->menu()->actions()) {
        if (entry->data().toUInt() == ID_SYSMENU_LOOP_ANALYSIS) {
            return entry;
        }
    }
    return nullptr;
}

// A calculation alone does not create the window: `window()` stays null until something opens it.
TEST_F(LoopAnalysisOpeningTest, IsBuiltOnlyWhenFirstOpened) {
    EXPECT_EQ(window(), nullptr);
    calculateWorkedExample();
    EXPECT_EQ(window(), nullptr);
}

TEST_F(LoopAnalysisOpeningTest, WindowMenuEntryComesBeforeTheSeparatorAndAbout) {
    const QList<QAction*> entries = dialog.GetSystemMenu(false)->menu()->actions();
    ASSERT_GE(entries.size(), 3);
    // With at least three actions, the one third from the end is the entry, and the one after it
    // must be a separator.
    QAction* entry = entries[entries.size() - 3];
    EXPECT_EQ(entry, analysisEntry(dialog.GetSystemMenu(false)));
    EXPECT_EQ(entry->text(), "Loop &Analysis...\tCtrl+L");
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());

    entry->trigger();
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(window()->isWindow());
    EXPECT_EQ(window()->parentWidget(), &dialog);
    // Exactly one recorded command: the trigger went through the dialog's system-command handling
    // once, not through a direct call.
    EXPECT_EQ(dialog.sysCommands, std::vector<unsigned>{ID_SYSMENU_LOOP_ANALYSIS});
}

// The shortcut is taken before the focused edit sees the L, so the field still reads "8", and no
// message box is raised.
TEST_F(LoopAnalysisOpeningTest, CtrlLOpensItFromAnEditWithoutTypingIntoIt) {
    retype("IDC_OSC_FREQ", "8");
    QTest::keyClick(edit("IDC_OSC_FREQ"), Qt::Key_L, Qt::ControlModifier);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(text("IDC_OSC_FREQ"), "8");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LoopAnalysisOpeningTest, OpeningAgainRaisesTheOneWindow) {
    dialog.openLoopAnalysis();
    LoopAnalysisWindow* first = window();
    // Closing only hides the window; both later routes must reuse it, so there is still one child
    // of this type and it is the same pointer.
    first->close();
    EXPECT_FALSE(first->isVisible());
    QTest::keyClick(button("IDC_CALCULATE"), Qt::Key_L, Qt::ControlModifier);
    analysisEntry(dialog.GetSystemMenu(false))->trigger();
    EXPECT_EQ(dialog.findChildren<LoopAnalysisWindow*>().size(), 1);
    EXPECT_EQ(window(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(LoopAnalysisOpeningTest, EscapeClosesItAndLeavesTheCalculatorAlone) {
    calculateWorkedExample();
    LoopAnalysisWindow* shown = open();
    QApplication::setActiveWindow(shown);
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown, kWindowMilliseconds));
    const std::vector<QString> before = results();
    // `results()` is captured before the key so that any change to the calculator's outputs caused
    // by Escape would show.
    QTest::keyClick(field("partR"), Qt::Key_Escape);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(results(), before);
}

TEST_F(LoopAnalysisOpeningTest, F1AsksForTheHelp) {
    LoopAnalysisWindow* shown = open();
    QApplication::setActiveWindow(shown);
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown, kWindowMilliseconds));
    QSignalSpy help(shown, &LoopAnalysisWindow::helpRequested);
    // The help request is a signal, counted once per F1 press.
    QTest::keyClick(field("toleranceR"), Qt::Key_F1);
    EXPECT_EQ(help.size(), 1);
}

// Every field, button, table and plot can be reached with Tab, in reading order: design parts,
// tolerances, lock settings (the chosen start; the old bus only for a relock), figures, warnings,
// plots, buttons.
TEST_F(LoopAnalysisOpeningTest, TabVisitsEveryControlInReadingOrder) {
    calculateWorkedExample();
    LoopAnalysisWindow* shown = open();
    QApplication::setActiveWindow(shown);
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown, kWindowMilliseconds));
    // Focus starts on the first field; each Tab press appends the newly focused widget's name. The
    // final "partR" checks that focus wraps round from the last button to the first field.
    field("partR")->setFocus(Qt::TabFocusReason);
    const std::vector<QString> expected{
        "partR",      "partC",         "partCp",      "resetToDesign", "toleranceR",
        "toleranceC", "toleranceGain", "fromPowerUp", "switchWindow",  "lockBand",
        "figures",    "warnings",      "bodePlot",    "stepPlot",      "lockPlot",
        "savePlots",  "saveReport",    "copyFigures", "close",         "partR"};
    std::vector<QString> visited{QApplication::focusWidget()->objectName()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited, expected);
}

}  // namespace
