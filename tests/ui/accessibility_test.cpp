#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "analysis_fixture.h"

// What assistive technology is told about both windows.

namespace {

using AccessibilityTest = AnalysisWindowTest;

struct OptionButton {
    const char* objectName;
    const char* name;
};

const OptionButton kOptionButtons[] = {
    {"IDC_SERIES_E12", "Resistor series E12"},    {"IDC_SERIES_E24", "Resistor series E24"},
    {"IDC_MARGIN_LOW", "Stability margin Low"},   {"IDC_MARGIN_MEDIUM", "Stability margin Medium"},
    {"IDC_MARGIN_HIGH", "Stability margin High"},
};

// Each is still a group of its own for the keyboard and the dialog, but is announced as what it
// looks like: a radio button, checkable, checked or not.
TEST_F(AccessibilityTest, OptionButtonsAreAnnouncedAsRadioButtons) {
    for (const OptionButton& option : kOptionButtons) {
        QRadioButton* button = radio(option.objectName);
        EXPECT_FALSE(button->autoExclusive()) << option.objectName;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr) << option.objectName;
        EXPECT_EQ(accessible->role(), QAccessible::RadioButton) << option.objectName;
        EXPECT_EQ(accessible->text(QAccessible::Name), option.name);
        EXPECT_TRUE(accessible->state().checkable) << option.objectName;
        EXPECT_EQ(accessible->state().checked, button->isChecked()) << option.objectName;
        EXPECT_TRUE(accessible->state().focusable) << option.objectName;
    }
}

// Pressing through assistive technology is a click: the calculator's own handler keeps the
// choice exclusive.
TEST_F(AccessibilityTest, PressingAnOptionButtonSelectsItAsAClickDoes) {
    QAccessibleInterface* e12 = QAccessible::queryAccessibleInterface(radio("IDC_SERIES_E12"));
    QAccessibleActionInterface* actions = e12->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(radio("IDC_SERIES_E12")->isChecked());
    EXPECT_FALSE(radio("IDC_SERIES_E24")->isChecked());
    EXPECT_TRUE(e12->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(radio("IDC_SERIES_E24"))->state().checked);
}

// Every field of the calculator, the push button included, has a name to speak.
TEST_F(AccessibilityTest, EveryCalculatorControlHasAName) {
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << widget->objectName().toStdString();
    }
}

TEST_F(AccessibilityTest, EveryAnalysisControlHasAName) {
    calculateWorkedExample();
    LoopAnalysisWindow* shown = open();
    int controls = 0;
    for (QWidget* widget : shown->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(widget) != nullptr ||
                             qobject_cast<QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<QAbstractItemView*>(widget) != nullptr ||
                             qobject_cast<QChartView*>(widget) != nullptr;
        // A table's headers are spoken as part of the table.
        if (!control || !widget->isVisibleTo(shown) || qobject_cast<QHeaderView*>(widget)) {
            continue;
        }
        ++controls;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << widget->objectName().toStdString();
    }
    EXPECT_EQ(controls, 21);  // 9 fields, 5 buttons, 2 radio buttons, table, list and 3 plots
}

// A window of its own, and three charts that describe what they mark.
TEST_F(AccessibilityTest, AnalysisWindowIsAWindowAndItsPlotsAreCharts) {
    LoopAnalysisWindow* shown = open();
    afterLockRun([this] { calculateWorkedExample(); });
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(shown);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Loop Analysis — Torvo PLL Filter");
    const char* const plots[][2] = {
        {"bodePlot", "bodeMarkers"}, {"stepPlot", "stepMarkers"}, {"lockPlot", "lockMarkers"}};
    for (const auto& [plot, markers] : plots) {
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(part<QWidget>(plot));
        EXPECT_EQ(chart->role(), QAccessible::Chart) << plot;
        EXPECT_FALSE(chart->text(QAccessible::Name).isEmpty()) << plot;
        EXPECT_EQ(chart->text(QAccessible::Description), part<QLabel>(markers)->text()) << plot;
        EXPECT_FALSE(chart->text(QAccessible::Description).isEmpty()) << plot;
    }
}

}  // namespace
