/*
 * Checks the dialog's keyboard routes. Return and keypad Enter from any control click the default
 * button kGo and leave the window open. Escape and closing the window both go through OnCancel,
 * which ends the dialog only when m_cancelEnds is set. Plain F1 sends ID_HELP to the application
 * object and never to the dialog.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "tests/platform/dialog_fixture.h"

namespace {

using namespace test_ids;
using platform::Notification;

using KeyboardTest = ShownDialogTest;

class EnterKey : public KeyboardTest, public ::testing::WithParamInterface<int> {};

TEST_P(EnterKey, ClicksTheDefaultButtonAndKeepsTheWindowOpen) {
    QWidget* control = m_dialog.GetDlgItem(GetParam());
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Return);
    QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
    // Two keys give two Clicked notifications from kGo, whatever control had focus.
    EXPECT_EQ(m_dialog.m_commands, std::vector<Command>(2, Command{kGo, Notification::Clicked}));
    EXPECT_TRUE(m_dialog.isVisible());
}

// Includes the read-only edit, a radio and the default button itself.
INSTANTIATE_TEST_SUITE_P(FromControls, EnterKey,
                         ::testing::Values(kName, kCount, kResult, kOptionA, kGo));

class CancelPath : public KeyboardTest, public ::testing::WithParamInterface<bool> {};

// m_cancelEnds makes OnCancel end the dialog or keep it; only an ended dialog carries IDCANCEL.
TEST_P(CancelPath, EscapeReachesOnCancel) {
    m_dialog.m_cancelEnds = GetParam();
    QTest::keyClick(m_dialog.edit(kName), Qt::Key_Escape);
    EXPECT_EQ(m_dialog.m_cancelCalls, 1);
    EXPECT_EQ(m_dialog.isVisible(), !GetParam());
    if (GetParam()) {
        EXPECT_EQ(m_dialog.result(), platform::IDCANCEL);
    }
}

TEST_P(CancelPath, ClosingTheWindowReachesOnCancel) {
    m_dialog.m_cancelEnds = GetParam();
    // close() reports true only when OnCancel ended the dialog.
    EXPECT_EQ(m_dialog.close(), GetParam());
    EXPECT_EQ(m_dialog.m_cancelCalls, 1);
    EXPECT_EQ(m_dialog.isVisible(), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(EndsOrKeepsTheWindow, CancelPath, ::testing::Bool());

struct HelpCase {
    Qt::KeyboardModifiers modifiers;
    int helpCalls;
};

class HelpKey : public KeyboardTest, public ::testing::WithParamInterface<HelpCase> {};

// With Shift, Control or Alt held, F1 makes no help call and sends no command.
TEST_P(HelpKey, OnlyPlainF1SendsTheHelpCommandToTheApplication) {
    QTest::keyClick(m_dialog.edit(kName), Qt::Key_F1, GetParam().modifiers);
    EXPECT_EQ(testApp().m_helpCalls, GetParam().helpCalls);
    EXPECT_EQ(testApp().m_commands, std::vector<unsigned>(GetParam().helpCalls, platform::ID_HELP));
    EXPECT_TRUE(m_dialog.m_commands.empty());
}

INSTANTIATE_TEST_SUITE_P(Modifiers, HelpKey,
                         ::testing::Values(HelpCase{Qt::NoModifier, 1},
                                           HelpCase{Qt::ShiftModifier, 0},
                                           HelpCase{Qt::ControlModifier, 0},
                                           HelpCase{Qt::AltModifier, 0}));

}  // namespace
