/*
 * Describes the calculator window as constant data: a table of 28 controls and the dialog record
 * that wraps it with the window's caption, size, font and window styles. Each control row gives
 * its kind, identifier, caption, position, size and style flags, and the rows for inputs, results,
 * options and the schematic add a bitmap path or null, a readable name and the identifier's own
 * spelling. Controls that no code addresses (labels, group boxes and the schematic bitmap) take
 * kNoControlId instead of an identifier.
 */
#include "ui/calculator/pll_filter_template.h"

#include <array>

#include "ui/calculator/resource.h"

using platform::ControlKind;
using platform::ControlTemplate;
using platform::kNoControlId;

namespace {

using enum platform::ControlStyle;

// Short names for the control kinds, so that each row fits. Calculate is the only row of this
// kind, so it is the window's default push button.
constexpr ControlKind kButton = ControlKind::DefPushButton;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kEdit = ControlKind::Edit;
// The rows list E12 before E24 and Low, Medium, High in that order, but on screen E24 and High are
// the upper ones (smaller y), so moving through each choice in window order goes upward.
constexpr ControlKind kRadio = ControlKind::AutoRadioButton;
// Group boxes here only frame other controls: none has an identifier or style flags, and two of
// them have no caption.
constexpr ControlKind kBox = ControlKind::GroupBox;

// Every radio button starts a group of its own, so clicking one unchecks nothing by itself; the
// option handlers keep each choice exclusive. The result fields are read-only but stay tab stops
// so that their texts can be selected and copied.
constexpr std::array<ControlTemplate, 28> kControls{{
    {kButton, IDC_CALCULATE, "Calculate", 103, 126, 50, 16, kTabStop, nullptr, "Calculate",
     "IDC_CALCULATE"},
    {kLabel, kNoControlId, "Oscillator Frequency", 29, 20, 65, 8, kGroup},
    {kLabel, kNoControlId, "CPU Bus Frequency", 29, 36, 65, 8, kGroup},
    {kEdit, IDC_OSC_FREQ, "", 96, 18, 30, 12, kBorder | kTabStop | kAutoHScroll, nullptr,
     "Oscillator Frequency (MHz)", "IDC_OSC_FREQ"},
    {kLabel, kNoControlId, "MHz", 127, 20, 16, 8, kGroup},
    {kEdit, IDC_BUS_FREQ, "", 96, 34, 30, 12,
     kBorder | kTabStop | kReadOnly | kNumber | kAutoHScroll, nullptr, "CPU Bus Frequency (MHz)",
     "IDC_BUS_FREQ"},
    {kLabel, kNoControlId, "MHz", 128, 36, 16, 8, kGroup},
    {kLabel, kNoControlId, "REFDV", 176, 21, 25, 8, kGroup},
    {kLabel, kNoControlId, "SYNR", 176, 36, 21, 8, kGroup},
    {kEdit, IDC_REFDV, "", 204, 18, 18, 12, kBorder | kTabStop | kNumber | kAutoHScroll, nullptr,
     "REFDV", "IDC_REFDV"},
    {kEdit, IDC_SYNR, "", 204, 34, 18, 12, kBorder | kTabStop | kNumber | kAutoHScroll, nullptr,
     "SYNR", "IDC_SYNR"},
    {kEdit, IDC_CP_VALUE, "", 61, 198, 38, 12,
     kTabStop | kReadOnly | kNumber | kAutoHScroll | kAlignRight, nullptr, "Capacitor Cp",
     "IDC_CP_VALUE"},
    {kEdit, IDC_C_VALUE, "", 149, 212, 30, 12, kTabStop | kReadOnly | kNumber, nullptr,
     "Capacitor C", "IDC_C_VALUE"},
    {kEdit, IDC_R_VALUE, "", 148, 179, 40, 12, kTabStop | kReadOnly | kNumber | kAutoHScroll,
     nullptr, "Resistor R", "IDC_R_VALUE"},
    {kRadio, IDC_SERIES_E12, "E12", 149, 84, 29, 10, kGroup, nullptr, "Resistor series E12",
     "IDC_SERIES_E12"},
    {kRadio, IDC_SERIES_E24, "E24", 149, 71, 29, 10, kGroup, nullptr, "Resistor series E24",
     "IDC_SERIES_E24"},
    {kBox, kNoControlId, "Resistor Series", 140, 59, 93, 51, 0},
    {kBox, kNoControlId, "Register Values", 164, 7, 69, 43, 0},
    {kBox, kNoControlId, "", 19, 7, 134, 43, 0},
    {kEdit, IDC_LOCK_TIME, "", 66, 255, 120, 12, kTabStop | kReadOnly | kAutoHScroll, nullptr,
     "Lock time", "IDC_LOCK_TIME"},
    {kBox, kNoControlId, "Stability Margin", 20, 59, 99, 51, 0},
    {kRadio, IDC_MARGIN_LOW, "Low", 29, 93, 29, 10, kGroup, nullptr, "Stability margin Low",
     "IDC_MARGIN_LOW"},
    {kRadio, IDC_MARGIN_MEDIUM, "Medium", 29, 82, 41, 10, kGroup, nullptr,
     "Stability margin Medium", "IDC_MARGIN_MEDIUM"},
    {kRadio, IDC_MARGIN_HIGH, "High", 29, 71, 31, 10, kGroup, nullptr, "Stability margin High",
     "IDC_MARGIN_HIGH"},
    {ControlKind::Bitmap, kNoControlId, "", 100, 162, 48, 74, 0, ":/res/filter_schematic.bmp",
     "Loop filter schematic", "IDB_FILTER_SCHEMATIC"},
    {kLabel, kNoControlId, "VDDPLL", 70, 158, 29, 8, kGroup},
    {kLabel, kNoControlId, "XFC", 83, 228, 14, 8, kGroup},
    {kBox, kNoControlId, "", 21, 149, 212, 124, 0},
}};

}  // namespace

// constinit forces constant initialisation, so any code that runs while other static objects are
// being built already sees the complete template. The window styles are a system menu, a minimise
// box and the application-window flag; there is no maximise box.
constinit const platform::DialogTemplate kPllFilterDialogTemplate{
    IDD_PLLFILTER_DIALOG,
    "Torvo PLL Filter Calculator v1.0",
    0,
    0,
    252,
    286,
    "MS Sans Serif",
    8,
    platform::kSysMenu | platform::kMinimizeBox | platform::kAppWindow,
    kControls,
};
