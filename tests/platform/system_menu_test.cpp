/*
 * Tests the shown dialog's window menu. It starts with Minimize and Close; appended entries send
 * their id to OnSysCommand, logged in m_sysCommands; entries can be greyed; GetSystemMenu(true)
 * reverts the menu. The Close entry takes the cancel path, and OnSysCommand ignores the low four
 * bits of a command. A right click opens the window menu except on edits, which show their own
 * menu.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "tests/platform/dialog_fixture.h"

namespace {

using namespace test_ids;

class SystemMenuTest : public ShownDialogTest {
protected:
    void TearDown() override {
        // A popup left open by a right-click test is closed before the base TearDown removes the
        // handler.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        ShownDialogTest::TearDown();
    }
    QMenu* windowMenu() { return m_dialog.GetSystemMenu(false)->menu(); }
    // A right click delivered as the window system would, so it finds its widget itself.
    void rightClickAt(QPoint pos) {
        // Sent to the window handle, so Qt itself finds the widget under pos.
        QTest::mouseClick(m_dialog.windowHandle(), Qt::RightButton, {}, pos);
    }
    QPoint centreOf(const char* objectName) {
        const auto* control = m_dialog.findChild<QWidget*>(QLatin1String(objectName));
        return control->geometry().center();
    }
};

TEST_F(SystemMenuTest, StartsWithMinimizeAndClose) {
    const QList<QAction*> entries = windowMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Mi&nimize"));
    // Each entry's data holds its command code.
    EXPECT_EQ(entries[0]->data().toUInt(), platform::SC_MINIMIZE);
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&Close"));
    EXPECT_EQ(entries[1]->data().toUInt(), platform::SC_CLOSE);
}

TEST_F(SystemMenuTest, AppendedEntriesSendTheirCommandAndRevertRemovesThem) {
    platform::CMenu* menu = m_dialog.GetSystemMenu(false);
    // A separator and an entry with id 16 are appended after the two standard entries, making 4.
    EXPECT_TRUE(menu->AppendMenu(platform::MF_SEPARATOR));
    EXPECT_TRUE(menu->AppendMenu(platform::MF_STRING, 16, QStringLiteral("&About...")));
    EXPECT_EQ(menu->GetMenuItemCount(), 4);
    EXPECT_TRUE(windowMenu()->actions()[2]->isSeparator());

    windowMenu()->actions()[3]->trigger();
    EXPECT_EQ(m_dialog.m_sysCommands, (std::vector<std::pair<unsigned, long>>{{16u, 0L}}));

    // Reverting returns null, and the earlier menu pointer now shows only the two standard
    // entries.
    EXPECT_EQ(m_dialog.GetSystemMenu(true), nullptr);
    EXPECT_EQ(menu->GetMenuItemCount(), 2);
}

TEST_F(SystemMenuTest, GreyedEntryCannotBeChosenUntilEnabledAgain) {
    platform::CMenu* menu = m_dialog.GetSystemMenu(false);
    menu->AppendMenu(platform::MF_STRING, 32, QStringLiteral("&Copy"));
    QAction* copy = windowMenu()->actions().back();

    // EnableMenuItem returns the entry's previous state.
    EXPECT_EQ(menu->EnableMenuItem(32, platform::MF_GRAYED),
              static_cast<int>(platform::MF_ENABLED));
    EXPECT_FALSE(copy->isEnabled());
    // Triggering a greyed action reaches no handler.
    copy->trigger();
    EXPECT_TRUE(m_dialog.m_sysCommands.empty());

    EXPECT_EQ(menu->EnableMenuItem(32, platform::MF_ENABLED),
              static_cast<int>(platform::MF_GRAYED));
    copy->trigger();
    EXPECT_EQ(m_dialog.m_sysCommands, (std::vector<std::pair<unsigned, long>>{{32u, 0L}}));
    // The other entries keep their state.
    EXPECT_TRUE(windowMenu()->actions()[0]->isEnabled());
}

TEST_F(SystemMenuTest, EnablingAnAbsentCommandReportsMinusOne) {
    platform::CMenu* menu = m_dialog.GetSystemMenu(false);
    // An id not in the menu gives -1 and greys nothing.
    EXPECT_EQ(menu->EnableMenuItem(48, platform::MF_GRAYED), -1);
    for (const QAction* entry : windowMenu()->actions()) {
        EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
    }
}

// Close runs OnCancel, which hides the dialog with IDCANCEL as its result.
TEST_F(SystemMenuTest, CloseEntryTakesTheCancelPath) {
    windowMenu()->actions()[1]->trigger();
    EXPECT_EQ(m_dialog.m_cancelCalls, 1);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.result(), platform::IDCANCEL);
}

TEST_F(SystemMenuTest, MinimizeEntryMinimizesTheWindow) {
    windowMenu()->actions()[0]->trigger();
    EXPECT_TRUE(m_dialog.IsIconic());
}

struct CommandCase {
    unsigned command;
    bool startMinimised;
    bool minimised;
    int cancelCalls;
};

class SysCommand : public SystemMenuTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SysCommand, DefaultProcessingIgnoresTheFourLowBits) {
    if (GetParam().startMinimised) {
        m_dialog.showMinimized();
    }
    m_dialog.OnSysCommand(GetParam().command, 0);
    EXPECT_EQ(m_dialog.IsIconic(), GetParam().minimised);
    EXPECT_EQ(m_dialog.m_cancelCalls, GetParam().cancelCalls);
}

// SC_RESTORE | 0xF still restores and SC_CLOSE | 0x3 still cancels. Command 0x0010 matches no
// window command, so the minimised window stays minimised.
INSTANTIATE_TEST_SUITE_P(Commands, SysCommand,
                         ::testing::Values(CommandCase{platform::SC_RESTORE, true, false, 0},
                                           CommandCase{platform::SC_RESTORE | 0xF, true, false, 0},
                                           CommandCase{platform::SC_MINIMIZE | 0x2, false, true, 0},
                                           CommandCase{platform::SC_CLOSE | 0x3, false, false, 1},
                                           // not a window command: left to the dialog
                                           CommandCase{0x0010, true, true, 0}));

class RightClick : public SystemMenuTest, public ::testing::WithParamInterface<const char*> {};

// Controls without a context menu of their own leave the right click to the dialog.
TEST_P(RightClick, OnControlsWithoutAMenuOfTheirOwnOpensTheWindowMenu) {
    rightClickAt(centreOf(GetParam()));
    EXPECT_EQ(QApplication::activePopupWidget(), windowMenu());
}

INSTANTIATE_TEST_SUITE_P(Places, RightClick,
                         ::testing::Values("IDC_GO", "IDC_OPTION_A", "LABEL_NAME", "GROUP",
                                           "PICTURE"));

TEST_F(SystemMenuTest, RightClickOnTheBackgroundOpensTheWindowMenu) {
    // Two pixels inside the bottom-right corner, where no control lies.
    rightClickAt(QPoint(m_dialog.width() - 2, m_dialog.height() - 2));
    EXPECT_EQ(QApplication::activePopupWidget(), windowMenu());
}

// An edit shows its own edit menu, not the window menu.
TEST_F(SystemMenuTest, RightClickOnAnEditOpensItsEditMenu) {
    rightClickAt(centreOf("IDC_NAME"));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup, windowMenu());
}

}  // namespace
