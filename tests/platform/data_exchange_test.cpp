/*
 * Tests the platform's dialog data exchange over Qt widgets. UpdateData(true) reads control texts
 * and radio states into the dialog's members, and UpdateData(false) writes the members back into
 * the controls. The tests cover writing unchanged text, the 256-character comparison limit, radio
 * group indices, notifications recorded in m_commands only for real clicks and keys, the refusal
 * of too-long text with a message box and focus, and aborts for wrong control ids or controls not
 * yet created. ShownDialogTest supplies the shown dialog, the recorded boxes in m_boxes and the
 * focus seen while a box was open.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <utility>

#include "tests/platform/dialog_fixture.h"

namespace {

using namespace test_ids;
using platform::Notification;

using DataExchangeTest = ShownDialogTest;

TEST_F(DataExchangeTest, ControlsIntoMembersTakesTheWholeTexts) {
    // The texts are taken as they are, with spaces and leading zeros kept and nothing trimmed or
    // parsed.
    m_dialog.edit(kName)->setText(QStringLiteral(" 8 x "));
    m_dialog.edit(kCount)->setText(QStringLiteral("07"));
    EXPECT_TRUE(m_dialog.UpdateData(true));
    EXPECT_EQ(m_dialog.m_name, QStringLiteral(" 8 x "));
    EXPECT_EQ(m_dialog.m_count, QStringLiteral("07"));
}

TEST_F(DataExchangeTest, AnUnchangedTextIsNotWrittenSoCaretSelectionAndUndoStay) {
    QLineEdit* edit = m_dialog.edit(kName);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1234"));
    edit->setCursorPosition(1);
    EXPECT_TRUE(m_dialog.UpdateData(true));
    // Writing back the text just read leaves the caret at 1 and keeps the undo history, because
    // equal text is not set again.
    EXPECT_TRUE(m_dialog.UpdateData(false));
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_TRUE(edit->isUndoAvailable());

    // The selection also survives a write: characters 1 to 2 of "1234" stay selected as "23".
    edit->setSelection(1, 2);
    EXPECT_TRUE(m_dialog.UpdateData(false));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("23"));
}

TEST_F(DataExchangeTest, AChangedTextIsWritten) {
    QLineEdit* edit = m_dialog.edit(kName);
    edit->setText(QStringLiteral("1234"));
    edit->setCursorPosition(1);
    m_dialog.m_name = QStringLiteral("98765");
    EXPECT_TRUE(m_dialog.UpdateData(false));
    EXPECT_EQ(edit->text(), QStringLiteral("98765"));
    // Setting new text moves the caret to the end of it, position 5.
    EXPECT_EQ(edit->cursorPosition(), 5);
}

struct LongTextCase {
    int length;
    bool caretStays;
};

class LongMemberText : public DataExchangeTest,
                       public ::testing::WithParamInterface<LongTextCase> {};

// Texts longer than 256 characters are written without comparing, whether or not they differ.
TEST_P(LongMemberText, IsComparedUpTo256Characters) {
    QLineEdit* edit = m_dialog.edit(kResult);
    // The first write sets the text; the second shows whether an equal text of this length was
    // compared (caret kept at 3) or set again (caret moved). Neither write records a command.
    m_dialog.m_result = QString(GetParam().length, u'7');
    EXPECT_TRUE(m_dialog.UpdateData(false));
    edit->setCursorPosition(3);
    EXPECT_TRUE(m_dialog.UpdateData(false));
    EXPECT_EQ(edit->cursorPosition() == 3, GetParam().caretStays);
    EXPECT_TRUE(m_dialog.m_commands.empty());
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongMemberText,
                         ::testing::Values(LongTextCase{256, true}, LongTextCase{257, false}));

// Reading overwrites the member with 0 or -1, whatever it held before, here 5.
TEST_F(DataExchangeTest, RadioMemberIsZeroWhileCheckedAndMinusOneWhileNot) {
    m_dialog.radio(kOptionA)->setChecked(true);
    m_dialog.radio(kOptionB)->setChecked(false);
    m_dialog.m_optionA = 5;
    m_dialog.m_optionB = 5;
    EXPECT_TRUE(m_dialog.UpdateData(true));
    EXPECT_EQ(m_dialog.m_optionA, 0);
    EXPECT_EQ(m_dialog.m_optionB, -1);
}

struct GroupCase {
    bool firstChecked;
    bool secondChecked;
    int value;
};

class RadioGroup : public DataExchangeTest, public ::testing::WithParamInterface<GroupCase> {};

// The group runs from its first button to the next control that starts a group; group boxes
// between its buttons do not end it.
TEST_P(RadioGroup, ReadsTheIndexOfTheCheckedButton) {
    // m_choice is -1 with no button checked, 0 for kChoice1 and 1 for kChoice2.
    m_dialog.radio(kChoice1)->setChecked(GetParam().firstChecked);
    m_dialog.radio(kChoice2)->setChecked(GetParam().secondChecked);
    EXPECT_TRUE(m_dialog.UpdateData(true));
    EXPECT_EQ(m_dialog.m_choice, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(States, RadioGroup,
                         ::testing::Values(GroupCase{false, false, -1}, GroupCase{true, false, 0},
                                           GroupCase{false, true, 1}));

TEST_F(DataExchangeTest, WritingRadioMembersChecksAndUnchecksWithoutAClick) {
    m_dialog.radio(kOptionA)->setChecked(true);
    m_dialog.m_optionA = -1;
    m_dialog.m_optionB = 0;
    m_dialog.m_choice = 1;
    // Writing -1 unchecks kOptionA, 0 checks kOptionB, and 1 checks the second button of the
    // choice group; m_commands stays empty because writing sends no notification.
    EXPECT_TRUE(m_dialog.UpdateData(false));
    EXPECT_FALSE(m_dialog.radio(kOptionA)->isChecked());
    EXPECT_TRUE(m_dialog.radio(kOptionB)->isChecked());
    EXPECT_FALSE(m_dialog.radio(kChoice1)->isChecked());
    EXPECT_TRUE(m_dialog.radio(kChoice2)->isChecked());
    EXPECT_TRUE(m_dialog.m_commands.empty());

    // An index beyond the group's buttons leaves none of them checked.
    m_dialog.m_choice = 7;
    EXPECT_TRUE(m_dialog.UpdateData(false));
    EXPECT_FALSE(m_dialog.radio(kChoice1)->isChecked());
    EXPECT_FALSE(m_dialog.radio(kChoice2)->isChecked());
}

TEST_F(DataExchangeTest, ClickingARadioButtonChecksItAndUnchecksNoOther) {
    m_dialog.radio(kOptionB)->setChecked(true);
    QTest::mouseClick(m_dialog.radio(kOptionA), Qt::LeftButton);
    EXPECT_TRUE(m_dialog.radio(kOptionA)->isChecked());
    // The buttons are not exclusive: kOptionB stays checked, and the click records one Clicked
    // command for kOptionA.
    EXPECT_TRUE(m_dialog.radio(kOptionB)->isChecked());
    EXPECT_EQ(m_dialog.m_commands, (std::vector<Command>{{kOptionA, Notification::Clicked}}));
}

// Clicks as the window system delivers them: a group box later in the template lies above the
// button and must let the click through.
TEST_F(DataExchangeTest, AClickOnARadioButtonInsideAGroupBoxReachesIt) {
    const QPoint centre = m_dialog.radio(kOptionA)->geometry().center();
    // The click goes to the window at the button's centre rather than to the button widget, so the
    // widget under the point decides which control gets it.
    QTest::mouseClick(m_dialog.windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(m_dialog.radio(kOptionA)->isChecked());
    EXPECT_EQ(m_dialog.m_commands, (std::vector<Command>{{kOptionA, Notification::Clicked}}));
}

TEST_F(DataExchangeTest, ClickingACheckedRadioButtonKeepsItCheckedAndStillNotifies) {
    m_dialog.radio(kOptionA)->setChecked(true);
    QTest::mouseClick(m_dialog.radio(kOptionA), Qt::LeftButton);
    EXPECT_TRUE(m_dialog.radio(kOptionA)->isChecked());
    EXPECT_EQ(m_dialog.m_commands, (std::vector<Command>{{kOptionA, Notification::Clicked}}));

    m_dialog.m_commands.clear();
    // The space key on a checked button acts like a click too: it stays checked and records one
    // Clicked.
    QTest::keyClick(m_dialog.radio(kOptionA), Qt::Key_Space);
    EXPECT_TRUE(m_dialog.radio(kOptionA)->isChecked());
    EXPECT_EQ(m_dialog.m_commands, (std::vector<Command>{{kOptionA, Notification::Clicked}}));
}

// Only a text set by the program can exceed the limit that the exchange imposes on the field.
TEST_F(DataExchangeTest, ATooLongTextIsRefusedAndStopsTheExchange) {
    QLineEdit* edit = m_dialog.edit(kName);
    // The exchange's limit for kName is 6 characters; raising maxLength to 100 lets the program
    // set a 7-character text that typing could not produce.
    edit->setMaxLength(100);
    edit->setText(QStringLiteral("1234567"));
    m_dialog.GetDlgItem(kGo)->setFocus();
    m_dialog.edit(kCount)->setText(QStringLiteral("5"));
    m_dialog.radio(kOptionA)->setChecked(true);
    m_dialog.m_count = QStringLiteral("old");

    // The read fails on kName and stops there, before kCount and the radio buttons are read.
    EXPECT_FALSE(m_dialog.UpdateData(true));

    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].owner, &m_dialog);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("Please enter no more than 6 characters."));
    EXPECT_EQ(m_boxes[0].caption, QStringLiteral("Platform Test"));
    EXPECT_EQ(m_boxes[0].type, platform::MB_ICONEXCLAMATION);
    // The box comes first, then the field takes the focus with its text selected.
    EXPECT_EQ(m_focusWhileBoxOpen, m_dialog.GetDlgItem(kGo));
    EXPECT_EQ(m_dialog.focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1234567"));
    // The refused member was read; the later ones keep their values.
    EXPECT_EQ(m_dialog.m_name, QStringLiteral("1234567"));
    EXPECT_EQ(m_dialog.m_count, QStringLiteral("old"));
    // m_optionA holds -1 although its button is checked, which shows that the radio buttons were
    // not read.
    EXPECT_EQ(m_dialog.m_optionA, -1);
    // Reading leaves maxLength at 100; the limit is imposed on the field only when writing.
    EXPECT_EQ(edit->maxLength(), 100);
    // Showing the box and moving the focus recorded no command during the exchange.
    EXPECT_FALSE(m_dialog.m_commandDuringExchange);
}

TEST_F(DataExchangeTest, WritingImposesTheLimitsOnTheFields) {
    m_dialog.edit(kCount)->setMaxLength(100);
    EXPECT_TRUE(m_dialog.UpdateData(false));
    // Writing sets kCount's maxLength to its exchange limit of 2, replacing the 100 set above.
    EXPECT_EQ(m_dialog.edit(kCount)->maxLength(), 2);
}

// A dialog whose exchange is given by the test: here, one naming a control the dialog lacks.
class ExchangeOf : public TestDialog {
public:
    explicit ExchangeOf(std::function<void(platform::CDataExchange*)> exchange)
        : m_exchange(std::move(exchange)) {}

protected:
    void DoDataExchange(platform::CDataExchange* pDX) override { m_exchange(pDX); }

private:
    std::function<void(platform::CDataExchange*)> m_exchange;
};

void exchangeOnce(std::function<void(platform::CDataExchange*)> exchange) {
    ExchangeOf dialog(std::move(exchange));
    // createControls must come before UpdateData; the last death case shows that without it the
    // exchange aborts.
    dialog.createControls();
    dialog.UpdateData(true);
}

// A wrong control id is a programming error that release builds must not pass over silently.
TEST(DataExchangeDeathTest, AnIdOfNoFittingControlAbortsInEveryBuild) {
    platform::CString text;
    int value = 0;
    // The messages show that 999 names no control, that kGo (100) is no edit, and that kName (101)
    // is no radio button; each case must abort with its message.
    EXPECT_DEATH(exchangeOnce([&](auto* pDX) { platform::DDX_Text(pDX, 999, text); }),
                 "DDX_Text: control 999 is no edit");
    EXPECT_DEATH(exchangeOnce([&](auto* pDX) { platform::DDX_Text(pDX, kGo, text); }),
                 "DDX_Text: control 100 is no edit");
    EXPECT_DEATH(exchangeOnce([&](auto* pDX) { platform::DDX_Radio(pDX, 999, value); }),
                 "DDX_Radio: control 999 is no radio button");
    EXPECT_DEATH(exchangeOnce([&](auto* pDX) { platform::DDX_Radio(pDX, kName, value); }),
                 "DDX_Radio: control 101 is no radio button");
    EXPECT_DEATH(
        {
            TestDialog uncreated;
            uncreated.UpdateData(true);
        },
        "the controls do not exist yet");
}

}  // namespace
