#include <QAction>
#include <QContextMenuEvent>

#include "platform/dialog.h"

namespace platform {

CMenu::CMenu(QWidget* owner) : m_menu(owner) {}

bool CMenu::AppendMenu(unsigned flags, unsigned commandId, const CString& text) {
    if ((flags & MF_SEPARATOR) != 0) {
        m_menu.addSeparator();
    } else {
        m_menu.addAction(text)->setData(commandId);
    }
    return true;
}

int CMenu::EnableMenuItem(unsigned commandId, unsigned flags) {
    int previous = -1;
    for (QAction* entry : m_menu.actions()) {
        if (entry->isSeparator() || entry->data().toUInt() != commandId) {
            continue;
        }
        if (previous == -1) {
            previous = static_cast<int>(entry->isEnabled() ? MF_ENABLED : MF_GRAYED);
        }
        entry->setEnabled((flags & MF_GRAYED) == 0);
    }
    return previous;
}

int CMenu::GetMenuItemCount() const {
    return static_cast<int>(m_menu.actions().size());
}

void CDialog::createSystemMenu() {
    m_systemMenu = std::make_unique<CMenu>(this);
    connect(m_systemMenu->menu(), &QMenu::triggered, this,
            [this](QAction* entry) { OnSysCommand(entry->data().toUInt(), 0); });
    resetSystemMenu();
}

// Restore is left out: a minimised window cannot show its context menu. Minimize is offered
// only where the frame has a minimise button.
void CDialog::resetSystemMenu() {
    m_systemMenu->menu()->clear();
    if ((m_template.style & kMinimizeBox) != 0) {
        m_systemMenu->AppendMenu(MF_STRING, SC_MINIMIZE, QStringLiteral("Mi&nimize"));
    }
    m_systemMenu->AppendMenu(MF_STRING, SC_CLOSE, QStringLiteral("&Close"));
}

CMenu* CDialog::GetSystemMenu(bool revert) {
    if (m_systemMenu == nullptr) {
        return nullptr;
    }
    if (revert) {
        resetSystemMenu();
        return nullptr;
    }
    return m_systemMenu.get();
}

void CDialog::OnSysCommand(unsigned commandId, long) {
    // The four low bits belong to the window manager.
    switch (commandId & SC_MASK) {
        case SC_MINIMIZE:
            showMinimized();
            break;
        case SC_RESTORE:
            showNormal();
            break;
        case SC_CLOSE:
            OnCancel();
            break;
        default:
            break;
    }
}

// Reached from the dialog's background and from controls without a menu of their own.
void CDialog::contextMenuEvent(QContextMenuEvent* event) {
    if (m_systemMenu != nullptr) {
        m_systemMenu->menu()->popup(event->globalPos());
    }
}

}  // namespace platform
