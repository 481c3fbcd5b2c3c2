/*
 * Builds the two dialog templates the tests open, and the TestDialog handlers that record what
 * reaches them before handing on to CDialog. testTemplate lays out seventeen controls in a fixed
 * order, and DoDataExchange moves the edit and radio values between those controls and the
 * TestDialog members. OnCancel hands on only while m_cancelEnds is true, and OnCommand also notes
 * whether a command arrived while an exchange was running.
 */
#include "tests/platform/test_dialog.h"

#include <array>

using platform::ControlKind;
using platform::kNoControlId;
using namespace test_ids;

namespace {

using enum platform::ControlStyle;

// Entry order is the order of the controls in the dialog, and the four numbers after each text
// give position and size in dialog units. kOptionA and kOptionB each carry kGroup, so each starts
// a group of its own. kChoice2 has no kGroup and so stays in kChoice1's group, even though an
// untitled group box sits between them. kResult gets no kBorder and kPlain no kTabStop, matching
// the notes on their ids.
constexpr std::array<platform::ControlTemplate, 17> kControls{{
    {ControlKind::DefPushButton, kGo, "Go", 10, 10, 50, 14, kTabStop, nullptr, "Go", "IDC_GO"},
    {ControlKind::Label, kNoControlId, "&Name", 10, 30, 40, 8, kGroup, nullptr, nullptr,
     "LABEL_NAME"},
    {ControlKind::Edit, kName, "", 61, 27, 60, 12, kBorder | kTabStop | kAutoHScroll, nullptr,
     "Name", "IDC_NAME"},
    {ControlKind::Edit, kCount, "", 60, 44, 30, 12, kBorder | kTabStop | kNumber, nullptr, "Count",
     "IDC_COUNT"},
    {ControlKind::Edit, kResult, "", 60, 60, 40, 12, kReadOnly | kNumber | kAlignRight | kTabStop,
     nullptr, nullptr, "IDC_RESULT"},
    {ControlKind::AutoRadioButton, kOptionA, "A", 10, 80, 29, 10, kGroup, nullptr, nullptr,
     "IDC_OPTION_A"},
    {ControlKind::GroupBox, kNoControlId, "Options", 5, 72, 120, 40, 0, nullptr, nullptr, "GROUP"},
    {ControlKind::AutoRadioButton, kOptionB, "B", 10, 94, 29, 10, kGroup, nullptr, nullptr,
     "IDC_OPTION_B"},
    {ControlKind::AutoRadioButton, kChoice1, "One", 130, 80, 29, 10, kGroup, nullptr, nullptr,
     "IDC_CHOICE_1"},
    {ControlKind::GroupBox, kNoControlId, "", 125, 72, 70, 40, 0},
    {ControlKind::AutoRadioButton, kChoice2, "Two", 130, 94, 29, 10, 0, nullptr, nullptr,
     "IDC_CHOICE_2"},
    {ControlKind::Label, kNoControlId, "R&D", 130, 120, 40, 8, kGroup | kNoPrefix, nullptr, nullptr,
     "LABEL_LITERAL"},
    {ControlKind::PushButton, kPlain, "Plain", 130, 10, 50, 14, 0, nullptr, nullptr, "IDC_PLAIN"},
    {ControlKind::Icon, kNoControlId, "", 10, 120, 20, 20, 0, ":/platform_test/picture.xpm", "Icon",
     "ICON"},
    {ControlKind::Bitmap, kNoControlId, "", 100, 120, 48, 74, 0, ":/platform_test/picture.xpm",
     "Picture", "PICTURE"},
    {ControlKind::Label, kNoControlId, "Wider than its box", 130, 130, 20, 8, kGroup, nullptr,
     nullptr, "LABEL_WIDE"},
    {ControlKind::Label, kNoControlId, "Two lines of text here", 130, 140, 40, 17, kGroup, nullptr,
     nullptr, "LABEL_TWO_LINES"},
}};

// Zero length, so bareTemplate yields a dialog with no controls at all.
constexpr std::array<platform::ControlTemplate, 0> kNoControls{};

}  // namespace

// The function-local static is built once, on the first call, and every caller gets that same
// object, so the template outlives each dialog built from it.
const platform::DialogTemplate& testTemplate() {
    static const platform::DialogTemplate dialogTemplate{
        7,
        "Test Dialog",
        0,
        0,
        200,
        150,
        "MS Sans Serif",
        8,
        platform::kSysMenu | platform::kMinimizeBox | platform::kAppWindow,
        kControls,
    };
    return dialogTemplate;
}

// 24 x 24 units are 36 x 39 pixels; no window menu, no taskbar entry.
const platform::DialogTemplate& bareTemplate() {
    // Same once-built static as testTemplate; style 0 drops the system menu, minimize box and
    // app-window flags that testTemplate sets.
    static const platform::DialogTemplate dialogTemplate{
        8, "Bare", 0, 0, 24, 24, "MS Sans Serif", 8, 0, kNoControls,
    };
    return dialogTemplate;
}

// Each DDV_MaxChars follows the DDX_Text of the same member, so the length check sees the value
// just exchanged: at most 6 characters for the name and 2 for the count, while m_result gets no
// check. Each DDX_Radio names the first button of its group; the option A and B groups hold one
// button each, the choice group two.
void TestDialog::DoDataExchange(platform::CDataExchange* pDX) {
    platform::DDX_Text(pDX, kName, m_name);
    platform::DDV_MaxChars(pDX, m_name, 6);
    platform::DDX_Text(pDX, kCount, m_count);
    platform::DDV_MaxChars(pDX, m_count, 2);
    platform::DDX_Text(pDX, kResult, m_result);
    platform::DDX_Radio(pDX, kOptionA, m_optionA);
    platform::DDX_Radio(pDX, kOptionB, m_optionB);
    platform::DDX_Radio(pDX, kChoice1, m_choice);
}

// Counts the call, then returns whatever the base initialisation returns.
bool TestDialog::OnInitDialog() {
    ++m_initDialogCalls;
    return CDialog::OnInitDialog();
}

// The call is always counted; with m_cancelEnds false the base OnCancel is skipped, so the window
// stays open and a test can see a cancel that did not end the dialog.
void TestDialog::OnCancel() {
    ++m_cancelCalls;
    if (m_cancelEnds) {
        CDialog::OnCancel();
    }
}

// Every system command is logged with its parameter before the base class acts on it.
void TestDialog::OnSysCommand(unsigned commandId, long lParam) {
    m_sysCommands.emplace_back(commandId, lParam);
    CDialog::OnSysCommand(commandId, lParam);
}

bool TestDialog::OnCommand(int id, platform::Notification code) {
    m_commands.push_back({id, code});
    // Once set, the flag stays true: a later command outside any exchange cannot clear it, so a
    // test sees any command that arrived during an exchange.
    m_commandDuringExchange = m_commandDuringExchange || isExchanging();
    return CDialog::OnCommand(id, code);
}
