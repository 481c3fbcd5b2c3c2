/*
 * Drives the edit controls of the shown dialog. It covers length limits for typing and pasting,
 * and the digits-only filter, which applies to typed and composed text but not to pasted text. It
 * also covers read-only fields and the Change notifications logged in m_dialog.m_commands. The
 * helpers reset an edit and the log so each step sees only its own notifications; changes builds
 * the expected log for a running count.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include "tests/platform/dialog_fixture.h"

namespace {

using namespace test_ids;
using platform::Notification;

class EditInputTest : public ShownDialogTest {
protected:
    // The log is cleared after clear() and setFocus(), so any notification from emptying the edit
    // is not counted.
    QLineEdit* focusedEmptyEdit(int id) {
        QLineEdit* edit = m_dialog.edit(id);
        edit->clear();
        edit->setFocus();
        m_dialog.m_commands.clear();
        return edit;
    }
    // Pasting through the clipboard and Ctrl+V goes through the edit's own paste path, where the
    // length limit still applies.
    static void paste(QLineEdit* edit, const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    // Expected log: count Change notifications, all from control id.
    std::vector<Command> changes(int id, std::size_t count) const {
        return std::vector<Command>(count, Command{id, Notification::Change});
    }
};

struct LimitCase {
    int id;
    const char* input;
    const char* kept;
};

class MaximumLength : public EditInputTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MaximumLength, HoldsForTyping) {
    QLineEdit* edit = focusedEmptyEdit(GetParam().id);
    QTest::keyClicks(edit, QLatin1String(GetParam().input));
    EXPECT_EQ(edit->text(), QLatin1String(GetParam().kept));
}

TEST_P(MaximumLength, HoldsForPasting) {
    QLineEdit* edit = focusedEmptyEdit(GetParam().id);
    paste(edit, QLatin1String(GetParam().input));
    EXPECT_EQ(edit->text(), QLatin1String(GetParam().kept));
}

// Name keeps 6 of 8 characters and count keeps 2 of 3, matching maximum lengths 6 and 2.
INSTANTIATE_TEST_SUITE_P(Limits, MaximumLength,
                         ::testing::Values(LimitCase{kName, "12345678", "123456"},
                                           LimitCase{kCount, "123", "12"}));

// Refused keys leave the text and the log untouched. In "x4y2" only the digits get through, giving
// "42".
TEST_F(EditInputTest, DigitsOnlyFieldRefusesTypedNonDigitsWithoutAChange) {
    QLineEdit* edit = focusedEmptyEdit(kCount);
    QTest::keyClicks(edit, QStringLiteral("a-.+ "));
    EXPECT_EQ(edit->text(), QString());
    EXPECT_TRUE(m_dialog.m_commands.empty());
    QTest::keyClicks(edit, QStringLiteral("x4y2"));
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
}

// The filter must not block Backspace, select-all or Delete.
TEST_F(EditInputTest, DigitsOnlyFieldKeepsEditingKeys) {
    QLineEdit* edit = focusedEmptyEdit(kCount);
    QTest::keyClicks(edit, QStringLiteral("42"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QString());
}

// A letter with Alt or Meta held must not reach the text, even together with Ctrl.
TEST_F(EditInputTest, DigitsOnlyFieldRefusesLettersTypedWithAltOrMetaHeld) {
    QLineEdit* edit = focusedEmptyEdit(kCount);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_A, Qt::MetaModifier);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_EQ(edit->text(), QString());
}

// Pasted text skips the digit filter, so "5a" stays as it is.
TEST_F(EditInputTest, DigitsOnlyFieldTakesPastedTextAsItIs) {
    QLineEdit* edit = focusedEmptyEdit(kCount);
    paste(edit, QStringLiteral("5a"));
    EXPECT_EQ(edit->text(), QStringLiteral("5a"));
}

// An input-method commit of "x7z" keeps only its digit, "7".
TEST_F(EditInputTest, DigitsOnlyFieldDropsComposedNonDigits) {
    QLineEdit* edit = focusedEmptyEdit(kCount);
    QInputMethodEvent input(QString(), {});
    input.setCommitString(QStringLiteral("x7z"));
    QApplication::sendEvent(edit, &input);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
}

TEST_F(EditInputTest, AnyCharacterFieldTakesEveryTypedCharacter) {
    QLineEdit* edit = focusedEmptyEdit(kName);
    QTest::keyClicks(edit, QStringLiteral("-.5e+"));
    EXPECT_EQ(edit->text(), QStringLiteral("-.5e+"));
}

TEST_F(EditInputTest, ReadOnlyFieldTakesNoTyping) {
    QLineEdit* edit = focusedEmptyEdit(kResult);
    QTest::keyClicks(edit, QStringLiteral("12"));
    EXPECT_EQ(edit->text(), QString());
}

// Counts build up: two typed letters give 2, and a two-character paste adds one more. Cut, undo
// and a setText from the program each add exactly one, for 6 in all. None of them arrives during
// an exchange.
TEST_F(EditInputTest, EveryKindOfChangeIsNotifiedOnce) {
    QLineEdit* edit = focusedEmptyEdit(kName);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(m_dialog.m_commands, changes(kName, 2)) << "typing";

    paste(edit, QStringLiteral("cd"));
    EXPECT_EQ(m_dialog.m_commands, changes(kName, 3)) << "pasting";

    edit->setSelection(0, 1);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("bcd"));
    EXPECT_EQ(m_dialog.m_commands, changes(kName, 4)) << "cutting";

    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("abcd"));
    EXPECT_EQ(m_dialog.m_commands, changes(kName, 5)) << "undoing";

    edit->setText(QStringLiteral("set"));
    EXPECT_EQ(m_dialog.m_commands, changes(kName, 6)) << "the program";
    EXPECT_FALSE(m_dialog.m_commandDuringExchange);
}

// Count is full at 2 characters, so the third is refused and nothing is logged.
TEST_F(EditInputTest, TypingThatChangesNothingIsNotNotified) {
    QLineEdit* edit = focusedEmptyEdit(kCount);
    QTest::keyClicks(edit, QStringLiteral("12"));
    m_dialog.m_commands.clear();
    QTest::keyClicks(edit, QStringLiteral("3"));
    EXPECT_TRUE(m_dialog.m_commands.empty());
}

// UpdateData(false) writes the members into the controls. Changes made while isExchanging() holds
// are not passed to the handler.
TEST_F(EditInputTest, ChangesMadeByAnExchangeReachNoHandler) {
    m_dialog.m_name = QStringLiteral("new");
    m_dialog.m_count = QStringLiteral("9");
    m_dialog.m_result = QStringLiteral("77");
    m_dialog.m_optionA = 0;
    EXPECT_TRUE(m_dialog.UpdateData(false));
    EXPECT_EQ(m_dialog.edit(kResult)->text(), QStringLiteral("77"));
    EXPECT_TRUE(m_dialog.m_commands.empty());
    EXPECT_FALSE(m_dialog.isExchanging());

    // The lockout ends with the exchange.
    m_dialog.edit(kResult)->setText(QStringLiteral("78"));
    EXPECT_EQ(m_dialog.m_commands, changes(kResult, 1));
}

}  // namespace
