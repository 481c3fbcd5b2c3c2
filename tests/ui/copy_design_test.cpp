/*
 * Checks the calculator's Copy Design, Copy as C Header and Save Report window-menu entries and
 * the Ctrl+Shift+C shortcut, using the shown dialog from DialogTest. Each test fills the inputs
 * with retype and presses Calculate. It then triggers a menu action found by its command number
 * and reads the clipboard, waiting with exportsEnded because the lock-simulating copy finishes off
 * the window's thread. The copy entries are expected to be enabled only while a calculated design
 * is shown, so any input or option change, or a refused design, greys them again. The last test
 * checks that a slow copy shows a modal progress dialog and a wait cursor, and that cancelling it
 * leaves the clipboard and later copies as they were.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "dialog_fixture.h"
#include "ui/calculator/resource.h"
#include "ui/shared/lock_exports.h"

// Copying the calculator's design from its window menu and with Ctrl+Shift+C.

namespace {

class CopyDesignTest : public DialogTest {
protected:
    // Walks the window menu's actions and matches the command number stored in each action's data,
    // skipping separators. A missing entry records a non-fatal failure and returns null.
    QAction* entry(unsigned command) {
        for (QAction* action : dialog.GetSystemMenu(false)->menu()->actions()) {
            if (!action->isSeparator() && action->data().toUInt() == command) {
                return action;
            }
        }
        ADD_FAILURE() << "no entry for " << command;
        return nullptr;
    }
    // 8 MHz with SYNR 2 and REFDV left at 0 gives 8 × (2 + 1) / (0 + 1) = 24 MHz, the bus
    // frequency the copied summary is expected to show.
    void enterWorkedExample() {
        retype("IDC_OSC_FREQ", "8");
        retype("IDC_SYNR", "2");
    }
    // Tests seed the clipboard first, so an unchanged text proves nothing was copied.
    static QString clipboard() { return QApplication::clipboard()->text(); }
    static void setClipboard(const QString& text) { QApplication::clipboard()->setText(text); }
};

TEST_F(CopyDesignTest, EntriesComeBeforeTheAboutEntryWithTheirShortcuts) {
    QStringList texts;
    for (const QAction* action : dialog.GetSystemMenu(false)->menu()->actions()) {
        texts << action->text();
    }
    // The finder entry's text includes a tab and its shortcut as the menu shows them; the three
    // copy entries must follow it in exactly this order.
    const qsizetype finder = texts.indexOf("&Register Finder...\tCtrl+R");
    // On failure the log prints every entry joined with bars, so a reordered menu is visible.
    ASSERT_GE(finder, 0) << texts.join('|').toStdString();
    EXPECT_EQ(texts.mid(finder, 4),
              (QStringList{"&Register Finder...\tCtrl+R", "&Copy Design\tCtrl+Shift+C",
                           "Copy as C &Header", "Sa&ve Report..."}));
    EXPECT_LE(finder + 4, texts.size() - 2);  // the separator and About stay last
}

TEST_F(CopyDesignTest, CopyEntriesAreGreyedWhileNoDesignIsShown) {
    const unsigned commands[] = {ID_SYSMENU_COPY_DESIGN, ID_SYSMENU_COPY_C_HEADER,
                                 ID_SYSMENU_SAVE_REPORT};
    const auto enabled = [&](bool expected, const char* when) {
        for (const unsigned command : commands) {
            EXPECT_EQ(entry(command)->isEnabled(), expected) << command << " " << when;
        }
        // Register Finder stays enabled throughout, so only the three copy entries depend on a
        // shown design.
        EXPECT_TRUE(entry(ID_SYSMENU_REGISTER_FINDER)->isEnabled()) << when;
    };
    enabled(false, "at the start");
    enterWorkedExample();
    enabled(false, "before Calculate");
    calculate();
    enabled(true, "after Calculate");
    // Changing the stability margin withdraws the shown design even though the inputs are
    // unchanged.
    click("IDC_MARGIN_HIGH");
    enabled(false, "after an option change");
    // Calculated again first, so the next check is about the input change and not the earlier
    // option change.
    calculate();
    retype("IDC_SYNR", "3");
    enabled(false, "after an input change");
    // With SYNR 3 the bus becomes 16 × 4 / 1 = 64 MHz.
    retype("IDC_OSC_FREQ", "16");
    calculate();  // refused: over the bus limit
    enabled(false, "after a refused design");
}

TEST_F(CopyDesignTest, CopyDesignPutsTheSummaryOnTheClipboard) {
    enterWorkedExample();
    calculate();
    // Seeded so that a copy that never lands leaves "before" and fails the checks below.
    setClipboard("before");
    entry(ID_SYSMENU_COPY_DESIGN)->trigger();
    // The copy ends off the window's thread, so the clipboard is read only after the export has
    // finished.
    ASSERT_TRUE(exportsEnded());

    const QString copied = clipboard();
    // Only the heading line is pinned to the start; the lines after it just have to appear
    // somewhere in the text.
    EXPECT_TRUE(copied.startsWith("Torvo PLL Filter 1.0.0.1: PLL loop filter design\n"));
    for (const char* line : {
             "Oscillator frequency:   8 MHz\n",
             "REFDV:                  0\n",
             "SYNR:                   2\n",
             "CPU bus frequency:      24.000 MHz\n",
             "Stability margin:       Medium\n",
             "Resistor series:        E24\n",
             "R:                      5100 ohms\n",
             "C:                      2.2 nF\n",
             "Cp:                     0.22 nF\n",
             "Approximate lock time:  0.2 ms\n",
             "Simulated lock time:    218.1 µs from power-up\n",
             "Damping ratio:          0.8603\n",
             "Phase margin:           56.02°\n",
         }) {
        // fromUtf8 because the µ and degree signs are multibyte in the source literals.
        EXPECT_TRUE(copied.contains(QString::fromUtf8(line))) << line;
    }
    // ObservedDialog::OnSysCommand logged exactly one command, so the triggered action went
    // through the dialog's system-command handler once.
    EXPECT_EQ(dialog.sysCommands, std::vector<unsigned>{ID_SYSMENU_COPY_DESIGN});
}

TEST_F(CopyDesignTest, CopyAsCHeaderPutsTheDefinitionsOnTheClipboard) {
    enterWorkedExample();
    calculate();
    // No exportsEnded wait here: the header is expected on the clipboard right after the trigger.
    entry(ID_SYSMENU_COPY_C_HEADER)->trigger();

    // The oscillator is quoted as typed, while the registers and the bus are written as C
    // constants with unsigned suffixes, 24 MHz as 24000000UL.
    const QString copied = clipboard();
    for (const char* line : {
             " * Inputs: oscillator \"8\" MHz, REFDV 0, SYNR 2,\n",
             "#define TORVO_PLL_REFDV 0u\n",
             "#define TORVO_PLL_SYNR 2u\n",
             "#define TORVO_PLL_BUS_HZ 24000000UL\n",
             " *   R  = 5100 ohms\n",
             "#endif /* TORVO_PLL_CONFIG_H */\n",
         }) {
        EXPECT_TRUE(copied.contains(line)) << line;
    }
}

TEST_F(CopyDesignTest, CtrlShiftCCopiesOnlyAShownDesign) {
    setClipboard("kept");
    enterWorkedExample();
    // Pressed before Calculate: with no shown design the shortcut must neither copy nor put a C
    // into the field.
    QTest::keyClick(edit("IDC_SYNR"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Nothing was started that could copy later.
    EXPECT_FALSE(dialog.findChild<LockExports*>()->isBusy());
    EXPECT_EQ(clipboard(), "kept");
    EXPECT_EQ(fields(), (FieldTexts{"8", "24.000", "0", "2"}));

    calculate();
    // Pressed from a different field than before, so the check does not depend on which input has
    // focus.
    QTest::keyClick(edit("IDC_OSC_FREQ"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(exportsEnded());
    EXPECT_TRUE(clipboard().contains("R:                      5100 ohms\n"));
    // The shortcut changes nothing on screen.
    EXPECT_EQ(fields(), (FieldTexts{"8", "24.000", "0", "2"}));
    EXPECT_EQ(results()[0], "5100 ohms");
    // Neither press raised a message box.
    EXPECT_TRUE(boxes.empty());
}

// A run of seconds shows its progress over the window; Cancel stops it without a word, copies
// nothing, and the window and the next copy work as before.
TEST_F(CopyDesignTest, CancellingASlowCopyCopiesNothing) {
    // A slow design, so the copy's lock simulation runs long enough for its progress dialog to
    // appear and be cancelled.
    calculateSlowDesign();
    setClipboard("kept");
    entry(ID_SYSMENU_COPY_DESIGN)->trigger();
    // QPointer becomes null if the progress dialog is deleted, so each wait checks it before use.
    const QPointer<QProgressDialog> progress =
        dialog.findChild<QProgressDialog*>("lockExportProgress");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return progress && progress->isVisible(); }, kLockRunMilliseconds));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return progress && progress->value() > 0; }, kLockRunMilliseconds));
    // Asserted before the shape is read, since a null cursor would otherwise be dereferenced.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(QApplication::activeModalWidget(), progress);

    // The first push button found in the progress dialog is taken as its Cancel button.
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    // The wait cursor is gone as soon as the click is handled, before the run has been seen to
    // stop.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(exportsEnded());
    EXPECT_EQ(clipboard(), "kept");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A fresh design and copy after the cancel show that the stopped run neither blocks the next
    // export nor overwrites its text.
    enterWorkedExample();
    calculate();
    entry(ID_SYSMENU_COPY_DESIGN)->trigger();
    ASSERT_TRUE(exportsEnded());
    EXPECT_TRUE(clipboard().contains("SYNR:                   2\n"));
}

}  // namespace
