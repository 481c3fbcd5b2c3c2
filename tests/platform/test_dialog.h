#pragma once

#include <QLineEdit>
#include <QRadioButton>
#include <utility>
#include <vector>

#include "platform/dialog.h"

// A small dialog with one control of each kind and an exchange over its edits and radios.
namespace test_ids {
constexpr int kGo = 100;       // the default button
constexpr int kName = 101;     // any characters, at most 6
constexpr int kCount = 102;    // digits only, at most 2
constexpr int kResult = 103;   // read-only, right-aligned, no border
constexpr int kOptionA = 110;  // a radio group of one
constexpr int kOptionB = 111;  // another group of one, after a group box
constexpr int kChoice1 = 112;  // the first of a two-button group
constexpr int kChoice2 = 113;
constexpr int kPlain = 120;  // a push button that is no tab stop
}  // namespace test_ids

const platform::DialogTemplate& testTemplate();
// No controls, no window menu: 36 x 39 pixels.
const platform::DialogTemplate& bareTemplate();

struct Command {
    int id;
    platform::Notification code;
    bool operator==(const Command&) const = default;
};

class TestDialog : public platform::CDialog {
public:
    explicit TestDialog(const platform::DialogTemplate& dialogTemplate = testTemplate(),
                        QWidget* parent = nullptr)
        : CDialog(dialogTemplate, parent) {}

    QLineEdit* edit(int id) const { return static_cast<QLineEdit*>(GetDlgItem(id)); }
    QRadioButton* radio(int id) const { return static_cast<QRadioButton*>(GetDlgItem(id)); }

    // The exchanged members.
    platform::CString m_name = QStringLiteral("init");
    platform::CString m_count;
    platform::CString m_result;
    int m_optionA = -1;
    int m_optionB = -1;
    int m_choice = -1;

    // What reached the handlers.
    std::vector<Command> m_commands;
    bool m_commandDuringExchange = false;
    int m_initDialogCalls = 0;
    int m_cancelCalls = 0;
    bool m_cancelEnds = true;  // false: OnCancel keeps the window open
    std::vector<std::pair<unsigned, long>> m_sysCommands;

    void OnSysCommand(unsigned commandId, long lParam) override;

protected:
    void DoDataExchange(platform::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    bool OnCommand(int id, platform::Notification code) override;
};
