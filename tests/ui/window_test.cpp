/*
 * Checks the calculator window as built: its starting state, caption and fixed size, accessible
 * names, and each direct child control against kForm in window order. It also checks tab order,
 * field length limits, key filtering, read-only results, and that the copy back after a keystroke
 * leaves the caret alone. kForm drives ControlsFollowTheFormInWindowOrder, one control at a time,
 * through expectKindAndLook and expectPlace. The other tests work through the DialogTest helpers
 * such as type, retype, paste, fields and results.
 */
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <iterator>

#include "dialog_fixture.h"
#include "platform/dialog_units.h"

namespace {

// Tab order from the Calculate button: the inputs, then the results; one more Tab after the last
// goes back to Calculate.
constexpr const char* kInputsAndResults[] = {"IDC_OSC_FREQ", "IDC_BUS_FREQ", "IDC_REFDV",
                                             "IDC_SYNR",     "IDC_CP_VALUE", "IDC_C_VALUE",
                                             "IDC_R_VALUE",  "IDC_LOCK_TIME"};

// All five radio buttons; at start only Medium and E24 are checked, and none takes tab focus.
constexpr const char* kRadios[] = {"IDC_SERIES_E12", "IDC_SERIES_E24", "IDC_MARGIN_LOW",
                                   "IDC_MARGIN_MEDIUM", "IDC_MARGIN_HIGH"};

using WindowTest = DialogTest;

// The register fields start at 0 and the frequency fields empty; no box has been shown and
// handlerRuns is still 0.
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

// The client area is the form's 252 by 286 dialog units mapped with the window's base units;
// minimum and maximum size equal it, so the window can't be resized.
TEST_F(WindowTest, HasItsCaptionAndAFixedClientArea) {
    EXPECT_EQ(dialog.windowTitle(), "Torvo PLL Filter Calculator v1.0");
    const QSize client = platform::mapDialogRect(QRect(0, 0, 252, 286), dialog.baseUnits()).size();
    EXPECT_EQ(dialog.GetClientRect().size(), client);
    EXPECT_EQ(dialog.minimumSize(), client);
    EXPECT_EQ(dialog.maximumSize(), client);
}

// An object name and the accessible name expected on that widget.
struct NamedControl {
    const char* objectName;
    const char* accessibleName;
};

// Each control is looked up by object name anywhere under the dialog; a missing one stops the
// test.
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

// The widget class expected for a kForm row; DefaultButton also requires the button to be the
// default one.
enum class Kind { DefaultButton, Label, Edit, Radio, GroupBox, Picture };

// Bit flags combined in FormControl::traits; each is tested on its own with &.
enum Trait : unsigned {
    kTabStop = 1u << 0,
    kFrame = 1u << 1,
    kReadOnly = 1u << 2,
    kRightAligned = 1u << 3,
};

struct FormControl {
    Kind kind;
    const char* text;        // button, label and box captions; nullptr for edits and the picture
    const char* objectName;  // "" where the control has no identifier
    // In dialog units; expectPlace turns it into pixels with platform::mapDialogRect.
    QRect dialogUnits;
    unsigned traits;
};

// Typed inputs: a tab stop with a frame.
constexpr unsigned kInput = kTabStop | kFrame;
// The bus frequency: framed like an input but read-only.
constexpr unsigned kShown = kTabStop | kFrame | kReadOnly;
// Results: read-only and without a frame; the Cp row adds kRightAligned.
constexpr unsigned kResult = kTabStop | kReadOnly;

// The calculator's form in window order.
const FormControl kForm[] = {
    {Kind::DefaultButton, "Calculate", "IDC_CALCULATE", {103, 126, 50, 16}, kTabStop},
    {Kind::Label, "Oscillator Frequency", "", {29, 20, 65, 8}, 0},
    {Kind::Label, "CPU Bus Frequency", "", {29, 36, 65, 8}, 0},
    {Kind::Edit, nullptr, "IDC_OSC_FREQ", {96, 18, 30, 12}, kInput},
    {Kind::Label, "MHz", "", {127, 20, 16, 8}, 0},
    {Kind::Edit, nullptr, "IDC_BUS_FREQ", {96, 34, 30, 12}, kShown},
    {Kind::Label, "MHz", "", {128, 36, 16, 8}, 0},
    {Kind::Label, "REFDV", "", {176, 21, 25, 8}, 0},
    {Kind::Label, "SYNR", "", {176, 36, 21, 8}, 0},
    {Kind::Edit, nullptr, "IDC_REFDV", {204, 18, 18, 12}, kInput},
    {Kind::Edit, nullptr, "IDC_SYNR", {204, 34, 18, 12}, kInput},
    {Kind::Edit, nullptr, "IDC_CP_VALUE", {61, 198, 38, 12}, kResult | kRightAligned},
    {Kind::Edit, nullptr, "IDC_C_VALUE", {149, 212, 30, 12}, kResult},
    {Kind::Edit, nullptr, "IDC_R_VALUE", {148, 179, 40, 12}, kResult},
    {Kind::Radio, "E12", "IDC_SERIES_E12", {149, 84, 29, 10}, 0},
    {Kind::Radio, "E24", "IDC_SERIES_E24", {149, 71, 29, 10}, 0},
    {Kind::GroupBox, "Resistor Series", "", {140, 59, 93, 51}, 0},
    {Kind::GroupBox, "Register Values", "", {164, 7, 69, 43}, 0},
    {Kind::GroupBox, "", "", {19, 7, 134, 43}, 0},
    {Kind::Edit, nullptr, "IDC_LOCK_TIME", {66, 255, 120, 12}, kResult},
    {Kind::GroupBox, "Stability Margin", "", {20, 59, 99, 51}, 0},
    {Kind::Radio, "Low", "IDC_MARGIN_LOW", {29, 93, 29, 10}, 0},
    {Kind::Radio, "Medium", "IDC_MARGIN_MEDIUM", {29, 82, 41, 10}, 0},
    {Kind::Radio, "High", "IDC_MARGIN_HIGH", {29, 71, 31, 10}, 0},
    {Kind::Picture, nullptr, "IDB_FILTER_SCHEMATIC", {100, 162, 48, 74}, 0},
    {Kind::Label, "VDDPLL", "", {70, 158, 29, 8}, 0},
    {Kind::Label, "XFC", "", {83, 228, 14, 8}, 0},
    {Kind::GroupBox, "", "", {21, 149, 212, 124}, 0},
};

// The widget class that stands for the control's kind, its caption, and what its style makes of
// it.
void expectKindAndLook(QWidget* widget, const FormControl& c) {
    // Each ASSERT_NE returns from this function only, so the caller's remaining checks on the same
    // widget still run.
    switch (c.kind) {
        case Kind::DefaultButton: {
            auto* button = qobject_cast<QPushButton*>(widget);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isDefault());
            EXPECT_EQ(button->text(), c.text);
            break;
        }
        case Kind::Label: {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            // A label must have no pixmap, which tells it apart from the picture, also a QLabel.
            EXPECT_TRUE(label->pixmap().isNull());
            EXPECT_EQ(label->text(), c.text);
            // Only the horizontal bits are compared, so any vertical alignment passes.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            break;
        }
        case Kind::Edit: {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            ASSERT_NE(edit, nullptr);
            // Frame, read-only state and horizontal alignment each follow the traits; alignment is
            // left unless kRightAligned is set.
            EXPECT_EQ(edit->hasFrame(), (c.traits & kFrame) != 0);
            EXPECT_EQ(edit->isReadOnly(), (c.traits & kReadOnly) != 0);
            EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask,
                      (c.traits & kRightAligned) != 0 ? Qt::AlignRight : Qt::AlignLeft);
            break;
        }
        case Kind::Radio: {
            auto* radio = qobject_cast<QRadioButton*>(widget);
            ASSERT_NE(radio, nullptr);
            EXPECT_EQ(radio->text(), c.text);
            // A group of its own: checking it unchecks no other button.
            EXPECT_FALSE(radio->autoExclusive());
            break;
        }
        case Kind::GroupBox: {
            auto* box = qobject_cast<QGroupBox*>(widget);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->title(), c.text);
            break;
        }
        case Kind::Picture: {
            auto* picture = qobject_cast<QLabel*>(widget);
            ASSERT_NE(picture, nullptr);
            // The picture is a QLabel that must carry a pixmap of exactly this size.
            EXPECT_EQ(picture->pixmap().size(), QSize(72, 116));
            break;
        }
    }
}

// Pixels from dialog units; a one-line label may grow wider to keep its text, and the picture
// shows at its own size.
void expectPlace(QWidget* widget, const FormControl& c, QSize baseUnits) {
    // A label keeps its top-left corner and height but may be wider than its dialog-unit width;
    // the picture takes its pixmap's size at the mapped corner. Every other kind must match the
    // mapped rectangle exactly.
    const QRect expected = platform::mapDialogRect(c.dialogUnits, baseUnits);
    const QRect placed = widget->geometry();
    switch (c.kind) {
        case Kind::Label:
            EXPECT_EQ(placed.topLeft(), expected.topLeft());
            EXPECT_EQ(placed.height(), expected.height());
            EXPECT_GE(placed.width(), expected.width());
            break;
        case Kind::Picture:
            EXPECT_EQ(placed, QRect(expected.topLeft(), QSize(72, 116)));
            break;
        default:
            EXPECT_EQ(placed, expected);
            break;
    }
}

TEST_F(WindowTest, ControlsFollowTheFormInWindowOrder) {
    // The classic bases: the window keeps the original pixel layout.
    ASSERT_EQ(dialog.baseUnits(), QSize(6, 13));
    std::vector<QWidget*> controls;
    // Only direct children that aren't windows, so dialogs parented to the window are left out;
    // findChildren lists them in the order they were added, which must match kForm.
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            controls.push_back(child);
        }
    }
    // The count is checked first, so a missing or extra control fails before kForm is indexed.
    ASSERT_EQ(controls.size(), std::size(kForm));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const FormControl& c = kForm[i];
        // Each failure names the control by its 1-based position and its caption, or its object
        // name where the caption is nullptr.
        SCOPED_TRACE(testing::Message()
                     << "control " << i + 1 << " " << (c.text != nullptr ? c.text : c.objectName));
        QWidget* widget = controls[i];
        EXPECT_EQ(widget->objectName(), c.objectName);
        expectKindAndLook(widget, c);
        expectPlace(widget, c, dialog.baseUnits());
        // Only the tab part of the focus policy is compared with kTabStop.
        EXPECT_EQ((widget->focusPolicy() & Qt::TabFocus) != 0, (c.traits & kTabStop) != 0);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_TRUE(widget->isEnabled());
    }
}

TEST_F(WindowTest, TabVisitsTheFieldsInWindowOrderAndSkipsRadioButtons) {
    ASSERT_EQ(dialog.focusWidget(), button("IDC_CALCULATE"));
    for (const char* expected : kInputsAndResults) {
        // Each Tab starts from the current focus; ASSERT_NE stops the test before objectName could
        // be called on null.
        pressKey(dialog.focusWidget(), Qt::Key_Tab);
        ASSERT_NE(dialog.focusWidget(), nullptr);
        EXPECT_EQ(dialog.focusWidget()->objectName(), expected);
    }
    pressKey(dialog.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), button("IDC_CALCULATE"));
    // Radio buttons and labels must never take tab focus, which is why the Tab walk above meets
    // only fields.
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
    // Characters past a field's limit are dropped, e.g. seven digits in the oscillator field keep
    // the first six.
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
    // Pasting the same strings cuts them to the same lengths.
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
            // The caret sits after the starting 0, so any accepted key would make the text longer
            // than "0".
            edit(name)->setCursorPosition(1);
            type(name, keys);
            EXPECT_EQ(text(name), "0") << name << " after " << keys;
        }
    }
    // Refused keys change nothing, so no handler ran.
    EXPECT_EQ(dialog.handlerRuns, 0);

    // Pasted text isn't filtered: "5a" is kept as it is, and no box appears.
    paste("IDC_REFDV", "5a");
    EXPECT_EQ(text("IDC_REFDV"), "5a");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowTest, OscillatorFieldTakesAnyCharacter) {
    // The oscillator field keeps "8a", and the bus field shows 8.000.
    type("IDC_OSC_FREQ", "8a");
    EXPECT_EQ(text("IDC_OSC_FREQ"), "8a");
    EXPECT_EQ(text("IDC_BUS_FREQ"), "8.000");
}

TEST_F(WindowTest, OutputFieldsCannotBeTypedInto) {
    type("IDC_OSC_FREQ", "8");
    ASSERT_EQ(text("IDC_BUS_FREQ"), "8.000");
    // Handler runs are counted after the valid entry, so typing into the read-only fields must add
    // none.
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
    // Typing 1 before 2 gives 12 with the caret after the 1, and undo stays available, so the
    // field was not rewritten.
    pressKey(edit("IDC_SYNR"), Qt::Key_Home);
    type("IDC_SYNR", "1");
    EXPECT_EQ(text("IDC_SYNR"), "12");
    EXPECT_EQ(edit("IDC_SYNR")->cursorPosition(), 1);
    EXPECT_TRUE(edit("IDC_SYNR")->isUndoAvailable());

    // The same holds in the oscillator field, whose copy back also updates the bus field: 18.5
    // shows 240.500 there.
    type("IDC_OSC_FREQ", "8.5");
    pressKey(edit("IDC_OSC_FREQ"), Qt::Key_Home);
    type("IDC_OSC_FREQ", "1");
    EXPECT_EQ(text("IDC_OSC_FREQ"), "18.5");
    EXPECT_EQ(edit("IDC_OSC_FREQ")->cursorPosition(), 1);
    EXPECT_EQ(text("IDC_BUS_FREQ"), "240.500");
}

}  // namespace
