#pragma once

#include <span>

namespace platform {

// What a control in a dialog template is.
enum class ControlKind {
    PushButton,
    DefPushButton,  // the dialog's default button: Enter anywhere triggers it
    Label,          // left-aligned static text
    Edit,
    AutoRadioButton,  // checks itself when clicked
    GroupBox,
    Bitmap,  // a picture shown at its own pixel size
    Icon,    // an icon, 32 x 32
};

// Control styles, combined with |.
enum ControlStyle : unsigned {
    kGroup = 1u << 0,     // starts a group
    kTabStop = 1u << 1,   // reachable with Tab
    kBorder = 1u << 2,    // edits: a frame
    kReadOnly = 1u << 3,  // edits: no typing
    kNumber = 1u << 4,    // edits: typing takes the digits 0-9 only (pasting is not filtered)
    // Edits: text scrolls past the field's width. Qt's line edits always scroll, so a field
    // without it scrolls too instead of refusing characters that do not fit.
    kAutoHScroll = 1u << 5,
    kAlignRight = 1u << 6,  // edits: right-aligned text
    kNoPrefix = 1u << 7,    // labels: '&' is shown, not a mnemonic
};

// Window styles of a dialog, combined with |.
enum DialogStyle : unsigned {
    kSysMenu = 1u << 0,      // close box and window menu
    kMinimizeBox = 1u << 1,  // a minimise button
    kAppWindow = 1u << 2,    // a taskbar entry of its own
};

constexpr int kNoControlId = -1;

// One control; position and size in dialog units.
struct ControlTemplate {
    ControlKind kind;
    int id;  // kNoControlId for labels, group boxes and pictures without one
    const char* text;
    int x, y, cx, cy;
    unsigned style;
    const char* resource = nullptr;        // Qt resource path of a Bitmap's or Icon's image
    const char* accessibleName = nullptr;  // what assistive technology announces
    const char* objectName = nullptr;      // e.g. "IDC_OSC_FREQ"; tests find controls by it
};

// A dialog: position and size in dialog units of its font. Template order is window order,
// which data exchange, radio groups and the Tab key follow.
struct DialogTemplate {
    int id;
    const char* caption;
    int x, y, cx, cy;
    const char* faceName;
    int pointSize;
    unsigned style;
    std::span<const ControlTemplate> controls;
};

}  // namespace platform
