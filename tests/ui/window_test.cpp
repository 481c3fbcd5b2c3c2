#include <QLabel>
#include <QTest>
#include <cmath>

#include "dialog_fixture.h"
#include "ui/pll_filter_template.h"

namespace {

constexpr const char* kInputsAndResults[] = {"IDC_OSC_FREQ", "IDC_BUS_FREQ", "IDC_REFDV",
                                             "IDC_SYNR",     "IDC_CP_VALUE", "IDC_C_VALUE",
                                             "IDC_R_VALUE",  "IDC_LOCK_TIME"};

constexpr const char* kRadios[] = {"IDC_SERIES_E12", "IDC_SERIES_E24", "IDC_MARGIN_LOW",
                                   "IDC_MARGIN_MEDIUM", "IDC_MARGIN_HIGH"};

// Dialog units to pixels as the original dialog manager rounds: halves away from zero.
int toPixels(int units, int base, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

QRect toPixels(QRect units, QSize base) {
    return {toPixels(units.x(), base.width(), 4), toPixels(units.y(), base.height(), 8),
            toPixels(units.width(), base.width(), 4), toPixels(units.height(), base.height(), 8)};
}

using WindowTest = DialogTest;

TEST_F(WindowTest, OpensWithRegistersAtZeroMediumAndE24AndFocusOnCalculate) {
    EXPECT_EQ(fields(), (FieldTexts{"", "", "0", "0"}));
    EXPECT_EQ(results(), (std::vector<QString>{"", "", "", ""}));
    for (const char* name : kRadios) {
        const bool checkedAtStart =
            QString(name) == "IDC_MARGIN_MEDIUM" || QString(name) == "IDC_SERIES_E24";
        EXPECT_EQ(radio(name)->isChecked(), checkedAtStart) << name;
    }
    EXPECT_EQ(dialog.focusWidget(), button("IDC_CALCULATE"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.handlerRuns, 0);
}

TEST_F(WindowTest, TemplateHoldsTheWholeForm) {
    const platform::DialogTemplate& form = dialog.dialogTemplate();
    EXPECT_EQ(&form, &kPllFilterDialogTemplate);
    EXPECT_EQ(form.controls.size(), 28u);
    EXPECT_EQ(QRect(form.x, form.y, form.cx, form.cy), QRect(0, 0, 252, 286));
    EXPECT_EQ(dialog.windowTitle(), "Torvo PLL Filter Calculator v1.0");
    EXPECT_EQ(dialog.GetClientRect().size(),
              toPixels(QRect(0, 0, 252, 286), dialog.baseUnits()).size());
}

struct NamedControl {
    const char* objectName;
    const char* accessibleName;
};

TEST_F(WindowTest, IdentifiedControlsCarryTheirIdentifierAndLabel) {
    const NamedControl named[] = {
        {"IDC_CALCULATE", "Calculate"},
        {"IDC_OSC_FREQ", "Oscillator Frequency (MHz)"},
        {"IDC_BUS_FREQ", "CPU Bus Frequency (MHz)"},
        {"IDC_REFDV", "REFDV"},
        {"IDC_SYNR", "SYNR"},
        {"IDC_R_VALUE", "Resistor R"},
        {"IDC_C_VALUE", "Capacitor C"},
        {"IDC_CP_VALUE", "Capacitor Cp"},
        {"IDC_LOCK_TIME", "Lock time"},
        {"IDB_FILTER_SCHEMATIC", "Loop filter schematic"},
    };
    for (const NamedControl& control : named) {
        auto* widget = dialog.findChild<QWidget*>(control.objectName);
        ASSERT_NE(widget, nullptr) << control.objectName;
        EXPECT_EQ(widget->accessibleName(), control.accessibleName);
    }
}

struct PlacedControl {
    const char* objectName;
    QRect dialogUnits;
};

TEST_F(WindowTest, ControlsSitAtTheirDialogUnitsInPixels) {
    const PlacedControl placed[] = {
        {"IDC_CALCULATE", {103, 126, 50, 16}}, {"IDC_OSC_FREQ", {96, 18, 30, 12}},
        {"IDC_SYNR", {204, 34, 18, 12}},       {"IDC_CP_VALUE", {61, 198, 38, 12}},
        {"IDC_LOCK_TIME", {66, 255, 120, 12}}, {"IDC_MARGIN_MEDIUM", {29, 82, 41, 10}},
        {"IDC_SERIES_E12", {149, 84, 29, 10}},
    };
    for (const PlacedControl& control : placed) {
        EXPECT_EQ(dialog.findChild<QWidget*>(control.objectName)->geometry(),
                  toPixels(control.dialogUnits, dialog.baseUnits()))
            << control.objectName;
    }
}

TEST_F(WindowTest, SchematicShowsAtItsOwnPixelSize) {
    auto* picture = dialog.findChild<QLabel*>("IDB_FILTER_SCHEMATIC");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(72, 116));
    EXPECT_EQ(picture->pos(), toPixels(QRect(100, 162, 48, 74), dialog.baseUnits()).topLeft());
}

TEST_F(WindowTest, TabVisitsTheFieldsInWindowOrderAndSkipsRadioButtons) {
    ASSERT_EQ(dialog.focusWidget(), button("IDC_CALCULATE"));
    for (const char* expected : kInputsAndResults) {
        pressKey(dialog.focusWidget(), Qt::Key_Tab);
        ASSERT_NE(dialog.focusWidget(), nullptr);
        EXPECT_EQ(dialog.focusWidget()->objectName(), expected);
    }
    pressKey(dialog.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), button("IDC_CALCULATE"));
    for (const char* name : kRadios) {
        EXPECT_FALSE(radio(name)->focusPolicy() & Qt::TabFocus) << name;
    }
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->focusPolicy() & Qt::TabFocus) << label->text().toStdString();
    }
}

struct LengthCase {
    const char* objectName;
    const char* input;
    const char* kept;
};

TEST_F(WindowTest, InputFieldsKeepTheirMaximumLengthWhenTyping) {
    const LengthCase cases[] = {
        {"IDC_OSC_FREQ", "1234567", "123456"},
        {"IDC_REFDV", "123", "12"},
        {"IDC_SYNR", "123", "12"},
    };
    for (const LengthCase& c : cases) {
        retype(c.objectName, c.input);
        EXPECT_EQ(text(c.objectName), c.kept) << c.objectName;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowTest, InputFieldsKeepTheirMaximumLengthWhenPasting) {
    const LengthCase cases[] = {
        {"IDC_OSC_FREQ", "1234567", "123456"},
        {"IDC_REFDV", "123", "12"},
        {"IDC_SYNR", "123", "12"},
    };
    for (const LengthCase& c : cases) {
        paste(c.objectName, c.input);
        EXPECT_EQ(text(c.objectName), c.kept) << c.objectName;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowTest, RegisterFieldsRefuseTypedNonDigitsButTakeThemFromTheClipboard) {
    for (const char* name : {"IDC_REFDV", "IDC_SYNR"}) {
        for (const char* keys : {"a", "-", "+", ".", " ", "x"}) {
            edit(name)->setCursorPosition(1);
            type(name, keys);
            EXPECT_EQ(text(name), "0") << name << " after " << keys;
        }
    }
    EXPECT_EQ(dialog.handlerRuns, 0);

    paste("IDC_REFDV", "5a");
    EXPECT_EQ(text("IDC_REFDV"), "5a");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowTest, OscillatorFieldTakesAnyCharacter) {
    type("IDC_OSC_FREQ", "8a");
    EXPECT_EQ(text("IDC_OSC_FREQ"), "8a");
    EXPECT_EQ(text("IDC_BUS_FREQ"), "8.000");
}

TEST_F(WindowTest, OutputFieldsCannotBeTypedInto) {
    type("IDC_OSC_FREQ", "8");
    ASSERT_EQ(text("IDC_BUS_FREQ"), "8.000");
    const int runs = dialog.handlerRuns;
    for (const char* name :
         {"IDC_BUS_FREQ", "IDC_R_VALUE", "IDC_C_VALUE", "IDC_CP_VALUE", "IDC_LOCK_TIME"}) {
        EXPECT_TRUE(edit(name)->isReadOnly()) << name;
        type(name, "5");
    }
    EXPECT_EQ(text("IDC_BUS_FREQ"), "8.000");
    EXPECT_EQ(results(), (std::vector<QString>{"", "", "", ""}));
    EXPECT_EQ(dialog.handlerRuns, runs);
}

// The copy back after each keystroke must not rewrite the field being typed in, or the caret
// would jump to the end and the undo history would be lost.
TEST_F(WindowTest, CopyBackLeavesTheCaretOfTheFieldBeingTyped) {
    retype("IDC_SYNR", "2");
    pressKey(edit("IDC_SYNR"), Qt::Key_Home);
    type("IDC_SYNR", "1");
    EXPECT_EQ(text("IDC_SYNR"), "12");
    EXPECT_EQ(edit("IDC_SYNR")->cursorPosition(), 1);
    EXPECT_TRUE(edit("IDC_SYNR")->isUndoAvailable());

    type("IDC_OSC_FREQ", "8.5");
    pressKey(edit("IDC_OSC_FREQ"), Qt::Key_Home);
    type("IDC_OSC_FREQ", "1");
    EXPECT_EQ(text("IDC_OSC_FREQ"), "18.5");
    EXPECT_EQ(edit("IDC_OSC_FREQ")->cursorPosition(), 1);
    EXPECT_EQ(text("IDC_BUS_FREQ"), "240.500");
}

}  // namespace
