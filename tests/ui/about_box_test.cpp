/*
 * Tests the About box: its title, labels, icon and OK button, a window menu with only Close, and
 * the result DoModal returns for each of four ways of closing it. A second group uses the
 * DialogTest calculator fixture. It checks that the window menu ends with the About entry, and
 * that the About command opens the box whatever its low four bits. It also checks that fields,
 * results, radios and handler counts are untouched, and that the close command ends the calculator
 * with Cancel. Each modal box is handed to a ModalCloser callback, which closes it.
 */
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "dialog_fixture.h"
#include "modal_closer.h"
#include "ui/calculator/about_dialog.h"

namespace {

using Close = ModalCloser::Close;

// Finds the OK button by its object name, IDOK.
void clickOk(QDialog* box) {
    QTest::mouseClick(box->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
}

// Keys go to the focused control when there is one, so Enter and Escape arrive the way a user's
// key press would.
void press(QDialog* box, Qt::Key key) {
    QTest::keyClick(box->focusWidget() != nullptr ? box->focusWidget() : box, key);
}

struct CloseCase {
    const char* name;
    Close close;
    int result;
};

// Each way of closing, paired with the result DoModal must return: OK and Enter accept, while
// Escape and the title bar's close box cancel.
const CloseCase kCloseCases[] = {
    {"OkButton", clickOk, platform::IDOK},
    {"Enter", [](QDialog* box) { press(box, Qt::Key_Return); }, platform::IDOK},
    {"Escape", [](QDialog* box) { press(box, Qt::Key_Escape); }, platform::IDCANCEL},
    {"CloseBox", [](QDialog* box) { box->close(); }, platform::IDCANCEL},
};

TEST(AboutDialogTest, ShowsIconNameVersionAndNotice) {
    CAboutDialog about;
    ModalCloser closer([](QDialog* box) {
        EXPECT_EQ(box->windowTitle(), "About Torvo PLL Filter");
        QStringList texts;
        bool iconShown = false;
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            texts << label->text();
            iconShown = iconShown || !label->pixmap().isNull();
        }
        EXPECT_TRUE(texts.contains("Torvo PLL Filter Calculator Version 1.0"));
        EXPECT_TRUE(iconShown);
        auto* ok = box->findChild<QPushButton*>("IDOK");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->isDefault());
        clickOk(box);
    });
    about.DoModal();
    EXPECT_EQ(closer.opened, 1);
    EXPECT_FALSE(closer.forced);
}

TEST(AboutDialogTest, WindowMenuOffersCloseButNoMinimize) {
    CAboutDialog about;
    ModalCloser closer([](QDialog* box) {
        auto* dialog = static_cast<platform::CDialog*>(box);
        QStringList entries;
        for (const QAction* entry : dialog->GetSystemMenu(false)->menu()->actions()) {
            entries << entry->text();
        }
        EXPECT_EQ(entries, QStringList{"&Close"});
        clickOk(box);
    });
    about.DoModal();
    EXPECT_EQ(closer.opened, 1);
}

TEST(AboutDialogTest, EndsWithOkOrCancelAsClosed) {
    // A fresh dialog for each case, so one case's outcome cannot carry over into the next.
    for (const CloseCase& c : kCloseCases) {
        CAboutDialog about;
        ModalCloser closer(c.close);
        EXPECT_EQ(about.DoModal(), c.result) << c.name;
        EXPECT_FALSE(closer.forced) << c.name;
    }
}

using WindowMenuTest = DialogTest;

TEST_F(WindowMenuTest, EndsWithASeparatorAndTheAboutEntry) {
    platform::CMenu* menu = dialog.GetSystemMenu(false);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->menu()->actions();
    ASSERT_GE(entries.size(), 3);
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());
    QAction* about = entries.back();
    EXPECT_EQ(about->text(), "&About Torvo PLL Filter...");

    // The closer is also given the calculator dialog. Triggering the entry must both record
    // command 16 and open the box exactly once.
    ModalCloser closer(clickOk, &dialog);
    about->trigger();
    EXPECT_EQ(dialog.sysCommands, std::vector<unsigned>{16u});
    EXPECT_EQ(closer.opened, 1);
}

// The About box must leave the calculator exactly as it was, whichever way it is closed; the
// window manager's four low bits of the command do not matter.
TEST_F(WindowMenuTest, AboutCommandOpensTheBoxAndLeavesTheCalculatorAlone) {
    retype("IDC_SYNR", "2");
    type("IDC_OSC_FREQ", "8");
    click("IDC_SERIES_E12");
    calculate();
    const FieldTexts shownBefore = fields();
    const std::vector<QString> resultsBefore = results();
    ASSERT_EQ(resultsBefore[0], "5600 ohms");
    // Recorded so the check at the end can show that no handler ran while the About boxes were
    // open.
    const int runsBefore = dialog.handlerRuns;

    // Each command value is tried with every close case, twelve runs in all, and the calculator's
    // state is compared only once at the end.
    for (unsigned command : {16u, 16u | 0x3u, 16u | 0xFu}) {
        for (const CloseCase& c : kCloseCases) {
            QString title;
            ModalCloser closer(
                [&](QDialog* box) {
                    title = box->windowTitle();
                    c.close(box);
                },
                &dialog);
            dialog.OnSysCommand(command, 0);
            EXPECT_EQ(closer.opened, 1) << command << " " << c.name;
            EXPECT_EQ(title, "About Torvo PLL Filter");
            EXPECT_FALSE(closer.forced) << c.name;
        }
    }
    EXPECT_EQ(fields(), shownBefore);
    EXPECT_EQ(results(), resultsBefore);
    EXPECT_TRUE(radio("IDC_SERIES_E12")->isChecked());
    EXPECT_TRUE(radio("IDC_MARGIN_MEDIUM")->isChecked());
    EXPECT_EQ(dialog.handlerRuns, runsBefore);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowMenuTest, CloseCommandEndsTheCalculatorWithCancel) {
    // SC_CLOSE must hide the calculator and end it with IDCANCEL, just as the close box does for
    // the About box.
    dialog.OnSysCommand(platform::SC_CLOSE, 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), platform::IDCANCEL);
}

}  // namespace
