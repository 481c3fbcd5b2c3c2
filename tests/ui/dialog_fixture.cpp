/*
 * Implements the test fixtures around the calculator dialog. ObservedDialog wraps the dialog's
 * command handlers to record which ran, in what order and how deeply they nested, and logs each
 * window-menu command. DialogTest shows the dialog, routes every message box to a recorder that
 * answers OK, and drives the fields with real key and mouse events. Its helpers read the fields by
 * object name and wait for off-thread exports to finish.
 */
#include "dialog_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <algorithm>
#include <cstddef>
#include <ostream>

#include "platform/message_box.h"
#include "ui/shared/lock_exports.h"

bool ObservedDialog::OnCommand(int id, platform::Notification code) {
    // Recorded on entry, so that a handler started inside another comes after it.
    const auto entry = static_cast<std::ptrdiff_t>(handlersEntered.size());
    handlersEntered.push_back(id);
    ++m_nesting;
    // A deepestNesting of 1 means no handler ever started inside another.
    deepestNesting = std::max(deepestNesting, m_nesting);
    const bool handled = CPllFilterDialog::OnCommand(id, code);
    --m_nesting;
    // A notification the base does not handle is removed again, so handlersEntered and handlerRuns
    // count only handlers that actually ran; nested entries after it stay in place.
    if (handled) {
        ++handlerRuns;
    } else {
        handlersEntered.erase(handlersEntered.begin() + entry);
    }
    return handled;
}

void ObservedDialog::OnSysCommand(unsigned commandId, long lParam) {
    sysCommands.push_back(commandId);
    CPllFilterDialog::OnSysCommand(commandId, lParam);
}

void PrintTo(const FieldTexts& texts, std::ostream* os) {
    *os << "{osc \"" << texts.osc.toStdString() << "\", bus \"" << texts.bus.toStdString()
        << "\", refdv \"" << texts.refdv.toStdString() << "\", synr \"" << texts.synr.toStdString()
        << "\"}";
}

void DialogTest::SetUp() {
    // Every box is answered IDOK without being shown, so no test blocks on a modal box. fields()
    // is captured here to record what the inputs showed while the box was open.
    platform::setMessageBoxHandler([this](QWidget*, const platform::CString& text,
                                          const platform::CString& caption, unsigned type) {
        boxes.push_back({text, caption, type, fields()});
        return platform::IDOK;
    });
    dialog.createControls();
    dialog.show();
    // Activation is requested and then awaited, so key clicks reach the dialog; the wait fails the
    // test after kWindowMilliseconds.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kWindowMilliseconds));
}

void DialogTest::TearDown() {
    // An empty handler replaces the lambda, so nothing keeps a pointer to this fixture after the
    // test.
    platform::setMessageBoxHandler({});
}

FieldTexts DialogTest::fields() const {
    return {text("IDC_OSC_FREQ"), text("IDC_BUS_FREQ"), text("IDC_REFDV"), text("IDC_SYNR")};
}

std::vector<QString> DialogTest::results() const {
    return {text("IDC_R_VALUE"), text("IDC_C_VALUE"), text("IDC_CP_VALUE"), text("IDC_LOCK_TIME")};
}

std::vector<QString> DialogTest::messages() const {
    std::vector<QString> texts;
    for (const RecordedBox& box : boxes) {
        texts.push_back(box.text);
    }
    return texts;
}

void DialogTest::type(const char* objectName, const QString& keys) {
    QLineEdit* field = edit(objectName);
    field->setFocus();
    QTest::keyClicks(field, keys);
}

void DialogTest::retype(const char* objectName, const QString& keys) {
    QLineEdit* field = edit(objectName);
    field->setFocus();
    field->selectAll();
    // With the whole text selected, one Backspace empties the field through a real key press, and
    // typed keys replace the selection.
    if (keys.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(field, keys);
    }
}

void DialogTest::paste(const char* objectName, const QString& clip) {
    QApplication::clipboard()->setText(clip);
    QLineEdit* field = edit(objectName);
    field->setFocus();
    field->selectAll();
    // Ctrl+V over the selection replaces the whole text at once, so validation sees the full
    // pasted string and not one key at a time.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void DialogTest::click(const char* objectName) {
    auto* target = control<QAbstractButton>(objectName);
    QTest::mouseClick(target, Qt::LeftButton);
}

void DialogTest::calculateSlowDesign() {
    retype("IDC_OSC_FREQ", "0.1");
    retype("IDC_REFDV", "7");
    retype("IDC_SYNR", "0");
    click("IDC_MARGIN_HIGH");
    calculate();
    // A design must be shown, or the slow export the caller wants to start would have nothing to
    // copy.
    ASSERT_TRUE(dialog.shownDesign().has_value());
}

bool DialogTest::exportsEnded() const {
    const auto* exports = dialog.findChild<LockExports*>();
    // EXPECT_NE records a failure and carries on; the && then returns false instead of
    // dereferencing null.
    EXPECT_NE(exports, nullptr);
    return exports != nullptr &&
           QTest::qWaitFor([exports] { return !exports->isBusy(); }, kLockRunMilliseconds);
}

void DialogTest::pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(target, key, modifiers);
}
