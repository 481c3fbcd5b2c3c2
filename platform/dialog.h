#pragma once

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/paint_dc.h"
#include "platform/win_types.h"

namespace platform {

class CDialog;

// Carries the direction of one data exchange. Once a step has failed, the remaining steps
// of that exchange do nothing, so later members keep their previous values.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CDialog* const m_pDlgWnd;
    const bool m_bSaveAndValidate;  // true: controls into members; false: members into controls
    bool m_bFailed = false;
    int m_idLastControl = kNoControlId;  // the control of the latest text step
};

// Text of edit `id` <-> `value`. Into the control, the text is written only when it differs,
// so the caret and selection of an unchanged field stay where they are.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// Radio button `id` <-> `value`: 0 while checked, -1 while not. Writing raises no click.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// After DDX_Text: refuses a longer text ("Please enter no more than %1 characters.", focus and
// selection on the field, the exchange fails); imposes the limit on the edit either way.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);

// The window menu. Linux window managers keep their own window menu, so the dialog offers these
// entries as its context menu (a right click on the dialog or on a control without a menu of its
// own); each entry's command goes to CDialog::OnSysCommand. The dialog starts it with
// "Mi&nimize" (SC_MINIMIZE) and "&Close" (SC_CLOSE).
class CMenu {
public:
    explicit CMenu(QWidget* owner);
    bool AppendMenu(unsigned flags, unsigned commandId = 0, const CString& text = {});
    // Greys (MF_GRAYED) or enables (MF_ENABLED) every entry that sends `commandId`; a greyed
    // entry cannot be chosen. Returns the previous state of the first such entry, or -1 when no
    // entry sends that command.
    int EnableMenuItem(unsigned commandId, unsigned flags);
    int GetMenuItemCount() const;
    QMenu* menu() { return &m_menu; }

private:
    QMenu m_menu;
};

// Which notification a control raises.
enum class Notification { Clicked, Change };

// One message-map row: notification `code` from control `id` runs `handler`.
template <class Dialog>
struct MessageMapEntry {
    Notification code;
    int id;
    void (Dialog::*handler)();
};

// Runs the handler that `map` names for (id, code); returns whether there was one.
template <class Dialog, std::size_t N>
bool dispatchMessage(Dialog* dialog, const std::array<MessageMapEntry<Dialog>, N>& map, int id,
                     Notification code) {
    for (const auto& entry : map) {
        if (entry.id == id && entry.code == code) {
            (dialog->*entry.handler)();
            return true;
        }
    }
    return false;
}

// A modal dialog built from a template. Controls are created by DoModal (or createControls),
// then OnInitDialog runs, the window is centred on the screen (a dialog without a parent while
// the application's main window is open gets that window as its owner and is centred on it)
// and shown.
//
// Notification lockout: while an exchange runs, the controls' notifications reach no handler.
// Outside an exchange every change of an edit's text (typing, pasting, cutting, undo, or by the
// program) reaches OnCommand once, with Notification::Change.
class CDialog : public QDialog {
public:
    explicit CDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~CDialog() override;

    // Creates the window, runs OnInitDialog, centres and runs the modal loop; IDOK or IDCANCEL.
    int DoModal();
    // Creates the controls and runs OnInitDialog without the modal loop; for tests and
    // benchmarks that drive the dialog with show() and events. Idempotent.
    void createControls();

    // true: controls into members; false: members into controls. false when a step refused.
    bool UpdateData(bool saveAndValidate = true);
    bool isExchanging() const { return m_exchangeDepth > 0; }

    QWidget* GetDlgItem(int id) const;
    int MessageBox(const CString& text, const CString& caption, unsigned type);
    void EndDialog(int result);

    bool IsIconic() const;
    void SetIcon(const HICON& icon, bool bigIcon);
    // The window menu (see CMenu); nullptr before the controls exist. `revert` restores the
    // standard entries and returns nullptr.
    CMenu* GetSystemMenu(bool revert);
    QRect GetClientRect() const;
    QSize baseUnits() const;

    const DialogTemplate& dialogTemplate() const { return m_template; }

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Base: the first exchange into the controls. Returns true: focus to the first tab stop.
    virtual bool OnInitDialog();
    // Base: UpdateData(true), then EndDialog(IDOK) if it succeeded.
    virtual void OnOK();
    // Base: EndDialog(IDCANCEL). Escape, the close box and the menu's Close come here.
    virtual void OnCancel();
    // Base: default processing of the window-menu commands (minimise, restore, close).
    virtual void OnSysCommand(unsigned commandId, long lParam);
    // Base: the ordinary painting of the dialog and its controls. A CPaintDC paints here.
    virtual void OnPaint();
    virtual HICON OnQueryDragIcon();
    // A control's notification, outside an exchange. Returns whether a handler ran.
    // Base: IDOK clicked -> OnOK, IDCANCEL clicked -> OnCancel.
    virtual bool OnCommand(int id, Notification code);

    // QDialog plumbing; derived dialogs override the On... functions instead. F1 without Shift,
    // Ctrl or Alt sends ID_HELP to the application object.
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void reject() override;
    void accept() override;

private:
    friend class ExchangeScope;
    friend void DDX_Text(CDataExchange*, int, CString&);
    friend void DDX_Radio(CDataExchange*, int, int&);
    friend void DDV_MaxChars(CDataExchange*, const CString&, int);

    void notify(int id, Notification code);
    QWidget* addControl(const ControlTemplate& control);
    void setMnemonicBuddies();
    void createSystemMenu();
    void resetSystemMenu();
    void focusFirstTabStop();
    void adoptMainWindowAsOwner();

    const DialogTemplate& m_template;
    const QSize m_baseUnits;
    std::vector<QWidget*> m_windowOrder;  // the controls in template order
    std::map<int, QWidget*> m_controls;
    std::unique_ptr<CMenu> m_systemMenu;
    int m_exchangeDepth = 0;
    bool m_created = false;
};

// The one application object; constructing a second one aborts. The program's main() (in the
// layer) creates the QApplication, names it after the members below, calls InitInstance on the
// instance and ends when it returns false (running the event loop first when it returns true);
// ExitInstance runs last, while the QApplication still exists.
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance();
    // Base: closes the help window. Returns the exit status.
    virtual int ExitInstance();
    // The help command (F1 in any dialog): shows the help text from `m_helpResource` in a
    // non-modal window titled "<application name> Help", reused while it exists.
    virtual void OnHelp();
    // A command routed to the application; ID_HELP runs OnHelp.
    virtual bool OnCommand(unsigned id);
    // Gives controls their raised look where the style does not already; the result is ignored.
    bool Enable3dControlsStatic();

    static CWinApp* instance();

    CDialog* m_pMainWnd = nullptr;
    const char* m_helpResource = nullptr;  // Qt resource path of an HTML help text
    // What the program tells the desktop: QCoreApplication's name and version and the desktop
    // entry's name (e.g. "io.example.App"); nullptr leaves Qt's default.
    const char* m_pszAppName = nullptr;
    const char* m_pszVersion = nullptr;
    const char* m_pszDesktopFileName = nullptr;

private:
    QPointer<QWidget> m_helpWindow;
};

// String-table lookup of the application's strings; false (and `target` unchanged) if `id`
// has none.
struct StringResource {
    unsigned id;
    const char* text;
};
void registerStringTable(std::span<const StringResource> table);
bool LoadString(CString& target, unsigned id);

}  // namespace platform
