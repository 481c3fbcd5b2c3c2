#include "platform/dialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cstring>

#include "platform/dialog_controls.h"
#include "platform/dialog_units.h"
#include "platform/message_box.h"

namespace platform {

namespace {

Qt::WindowFlags windowFlagsOf(unsigned style) {
    // A window of its own type gets a taskbar entry; window managers also keep its minimise
    // button, which some drop for dialogs.
    Qt::WindowFlags flags = (style & kAppWindow) != 0 ? Qt::Window : Qt::Dialog;
    // A fixed frame: caption, and only the buttons the template asks for; never maximise.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((style & kSysMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((style & kMinimizeBox) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    return flags;
}

}  // namespace

CDialog::CDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent),
      m_template(dialogTemplate),
      m_baseUnits(dialogBaseUnits(dialogFont(dialogTemplate.faceName, dialogTemplate.pointSize))) {
    setFont(dialogFont(dialogTemplate.faceName, dialogTemplate.pointSize));
    setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    setWindowFlags(windowFlagsOf(dialogTemplate.style));
    setFixedSize(
        mapDialogRect(QRect(0, 0, dialogTemplate.cx, dialogTemplate.cy), m_baseUnits).size());
}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    adoptMainWindowAsOwner();
    createControls();
    // Blocks only the owner (if any): the help window stays usable, as it would as a program
    // of its own.
    setWindowModality(Qt::WindowModal);
    // QDialog centres a window on its owner, or on the screen, the first time it is shown.
    return exec();
}

void CDialog::createControls() {
    if (m_created) {
        return;
    }
    m_created = true;
    for (const ControlTemplate& control : m_template.controls) {
        m_windowOrder.push_back(addControl(control));
    }
    setMnemonicBuddies();
    if ((m_template.style & kSysMenu) != 0) {
        createSystemMenu();
    }
    if (OnInitDialog()) {
        focusFirstTabStop();
    }
}

QWidget* CDialog::addControl(const ControlTemplate& control) {
    QWidget* widget = detail::createControlWidget(control, m_baseUnits, this);
    const int id = control.id;
    if (id == kNoControlId) {
        return widget;
    }
    m_controls.emplace(id, widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this,
                [this, id] { notify(id, Notification::Clicked); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, id] { notify(id, Notification::Change); });
    }
    return widget;
}

// A label's mnemonic moves the focus to the next tab stop after it in template order.
void CDialog::setMnemonicBuddies() {
    const std::span<const ControlTemplate> controls = m_template.controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& label = controls[i];
        if (label.kind != ControlKind::Label || (label.style & kNoPrefix) != 0 ||
            label.text == nullptr || std::strchr(label.text, '&') == nullptr) {
            continue;
        }
        for (std::size_t next = i + 1; next < controls.size(); ++next) {
            if ((controls[next].style & kTabStop) != 0) {
                static_cast<QLabel*>(m_windowOrder[i])->setBuddy(m_windowOrder[next]);
                break;
            }
        }
    }
}

void CDialog::focusFirstTabStop() {
    for (std::size_t i = 0; i < m_template.controls.size(); ++i) {
        if ((m_template.controls[i].style & kTabStop) != 0) {
            // As if tabbed into: an edit selects its text.
            m_windowOrder[i]->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// A dialog opened without a parent while the main window is up belongs to the main window:
// it stays above it, is centred on it and blocks it while it runs.
void CDialog::adoptMainWindowAsOwner() {
    if (parentWidget() != nullptr || (m_template.style & kAppWindow) != 0) {
        return;
    }
    const CWinApp* app = CWinApp::instance();
    if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd != this &&
        app->m_pMainWnd->isVisible()) {
        setParent(app->m_pMainWnd, windowFlags());
    }
}

QWidget* CDialog::GetDlgItem(int id) const {
    const auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second : nullptr;
}

int CDialog::MessageBox(const CString& text, const CString& caption, unsigned type) {
    return showMessageBox(this, text, caption, type);
}

void CDialog::EndDialog(int result) {
    QDialog::done(result);
}

bool CDialog::IsIconic() const {
    return isMinimized();
}

// Qt picks the large and the small image from the one icon.
void CDialog::SetIcon(const HICON& icon, bool) {
    setWindowIcon(icon);
}

QRect CDialog::GetClientRect() const {
    return rect();
}

QSize CDialog::baseUnits() const {
    return m_baseUnits;
}

void CDialog::notify(int id, Notification code) {
    if (m_exchangeDepth > 0) {
        return;
    }
    OnCommand(id, code);
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::OnCommand(int id, Notification code) {
    if (code != Notification::Clicked) {
        return false;
    }
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    constexpr Qt::KeyboardModifiers kHelpBlockers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (event->key() == Qt::Key_F1 && (event->modifiers() & kHelpBlockers) == 0) {
        if (CWinApp* app = CWinApp::instance()) {
            app->OnCommand(ID_HELP);
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

// The close box, the window manager's Close and Alt+F4 are the cancel command; the window
// stays open if OnCancel keeps it.
void CDialog::closeEvent(QCloseEvent* event) {
    if (isVisible()) {
        OnCancel();
    }
    event->setAccepted(!isVisible());
}

// Escape.
void CDialog::reject() {
    OnCancel();
}

void CDialog::accept() {
    OnOK();
}

}  // namespace platform
