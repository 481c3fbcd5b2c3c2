#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>

#include "platform/dialog.h"

namespace platform {

// Locks the dialog's notifications out while an exchange runs, so that the texts and checks it
// writes start no handler; nested exchanges keep the lock until the outermost one ends.
class ExchangeScope {
public:
    explicit ExchangeScope(CDialog* dialog) : m_dialog(dialog) { ++m_dialog->m_exchangeDepth; }
    ~ExchangeScope() { --m_dialog->m_exchangeDepth; }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    CDialog* m_dialog;
};

namespace {

// Members longer than this are written without comparing them with the control's text.
constexpr qsizetype kLongestComparedText = 256;

QLineEdit* editOf(CDataExchange* pDX, int id) {
    auto* edit = qobject_cast<QLineEdit*>(pDX->m_pDlgWnd->GetDlgItem(id));
    if (edit == nullptr) {
        qFatal("DDX_Text: control %d is no edit of this dialog", id);
    }
    return edit;
}

}  // namespace

bool CDialog::UpdateData(bool saveAndValidate) {
    if (!m_created) {
        qFatal("CDialog::UpdateData: the controls do not exist yet");
    }
    const ExchangeScope lockout(this);
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.m_bFailed;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    if (pDX->m_bFailed) {
        return;
    }
    pDX->m_idLastControl = id;
    QLineEdit* edit = editOf(pDX, id);
    if (pDX->m_bSaveAndValidate) {
        value = edit->text();
    } else if (value.size() > kLongestComparedText || edit->text() != value) {
        // An unchanged field is not written, so its caret, selection and undo stay.
        edit->setText(value);
    }
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    if (pDX->m_bFailed) {
        return;
    }
    CDialog* dialog = pDX->m_pDlgWnd;
    const std::span<const ControlTemplate> controls = dialog->m_template.controls;
    std::size_t index = 0;
    while (index < controls.size() && controls[index].id != id) {
        ++index;
    }
    if (index == controls.size() || controls[index].kind != ControlKind::AutoRadioButton) {
        qFatal("DDX_Radio: control %d is no radio button of this dialog", id);
    }
    if (pDX->m_bSaveAndValidate) {
        value = -1;
    }
    // The group runs from the first button up to the next control that starts a group; its
    // n-th radio button stands for the value n.
    int button = 0;
    for (std::size_t i = index; i < controls.size(); ++i) {
        if (i != index && (controls[i].style & kGroup) != 0) {
            break;
        }
        if (controls[i].kind != ControlKind::AutoRadioButton) {
            continue;
        }
        auto* radio = static_cast<QAbstractButton*>(dialog->m_windowOrder[i]);
        if (pDX->m_bSaveAndValidate) {
            if (radio->isChecked()) {
                value = button;
            }
        } else {
            // setChecked raises no click.
            radio->setChecked(button == value);
        }
        ++button;
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
    if (pDX->m_bFailed) {
        return;
    }
    CDialog* dialog = pDX->m_pDlgWnd;
    QLineEdit* edit = editOf(pDX, pDX->m_idLastControl);
    if (pDX->m_bSaveAndValidate && value.size() > maxChars) {
        dialog->MessageBox(QStringLiteral("Please enter no more than %1 characters.").arg(maxChars),
                           QGuiApplication::applicationDisplayName(), MB_ICONEXCLAMATION);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        pDX->m_bFailed = true;
        return;
    }
    // Setting the limit rewrites the text and moves the caret, so an unchanged limit is left.
    if (edit->maxLength() != maxChars) {
        edit->setMaxLength(maxChars);
    }
}

}  // namespace platform
