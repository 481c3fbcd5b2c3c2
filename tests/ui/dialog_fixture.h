#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <ostream>
#include <vector>

#include "ui/calculator/pll_filter_dialog.h"

// Readable failure messages for the texts the tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The calculator with its protected parts opened up, counting the notifications that reach a
// handler and the deepest nesting of handlers.
class ObservedDialog : public CPllFilterDialog {
public:
    using CPllFilterDialog::m_fBusMHz;
    using CPllFilterDialog::m_nMarginHigh;
    using CPllFilterDialog::m_nMarginLow;
    using CPllFilterDialog::m_nMarginMedium;
    using CPllFilterDialog::m_nSeriesE12;
    using CPllFilterDialog::m_nSeriesE24;
    using CPllFilterDialog::m_strLockValue;
    using CPllFilterDialog::OnPaint;
    using CPllFilterDialog::OnQueryDragIcon;

    // Records the window-menu commands that reach the dialog.
    void OnSysCommand(unsigned commandId, long lParam) override;

    std::vector<unsigned> sysCommands;
    int handlerRuns = 0;
    // The controls whose handler ran, in the order the handlers were entered.
    std::vector<int> handlersEntered;
    int deepestNesting = 0;

protected:
    bool OnCommand(int id, platform::Notification code) override;

private:
    int m_nesting = 0;
};

// What the four input-side fields showed while a message box was open.
struct FieldTexts {
    QString osc, bus, refdv, synr;
    bool operator==(const FieldTexts&) const = default;
};
void PrintTo(const FieldTexts& texts, std::ostream* os);

struct RecordedBox {
    QString text;
    QString caption;
    unsigned type;
    FieldTexts fieldsWhileOpen;
};

// A shown calculator with the message boxes routed to a recorder that answers OK.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class Widget>
    Widget* control(const char* objectName) const {
        auto* widget = dialog.findChild<Widget*>(objectName);
        EXPECT_NE(widget, nullptr) << objectName;
        return widget;
    }
    QLineEdit* edit(const char* objectName) const { return control<QLineEdit>(objectName); }
    QRadioButton* radio(const char* objectName) const { return control<QRadioButton>(objectName); }
    QPushButton* button(const char* objectName) const { return control<QPushButton>(objectName); }
    QString text(const char* objectName) const { return edit(objectName)->text(); }
    FieldTexts fields() const;
    // R, C, Cp and the lock-time line.
    std::vector<QString> results() const;
    std::vector<QString> messages() const;

    // Key by key, at the caret, as the user types.
    void type(const char* objectName, const QString& keys);
    // Selects the whole text and types over it; an empty `keys` deletes it.
    void retype(const char* objectName, const QString& keys);
    // Replaces the whole text from the clipboard with Ctrl+V.
    void paste(const char* objectName, const QString& clip);
    void click(const char* objectName);
    void calculate() { click("IDC_CALCULATE"); }
    void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // 0.1 MHz, REFDV 7, SYNR 0, High: a lock from power-up that runs to the event limit, the
    // longest an export simulates (seconds).
    void calculateSlowDesign();
    // The exports that simulate the lock (Copy Design, Save Report) run off the window's thread:
    // true once the last has been delivered or, cancelled, has stopped.
    bool exportsEnded() const;
    // Long enough for a run of millions of periods under the sanitizers; a run that ends reports
    // at once.
    static constexpr int kLockRunMilliseconds = 60'000;
    // For a window to be shown or activated on a loaded machine; the wait ends as soon as it is.
    static constexpr int kWindowMilliseconds = 30'000;

    ObservedDialog dialog;
    std::vector<RecordedBox> boxes;
};
