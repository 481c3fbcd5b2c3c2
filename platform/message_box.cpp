#include "platform/message_box.h"

#include <QMessageBox>
#include <utility>

namespace platform {

namespace {

MessageBoxHandler& installedHandler() {
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon iconOf(unsigned type) {
    switch (type & 0xF0u) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int showMessageBox(QWidget* owner, const CString& text, const CString& caption, unsigned type) {
    // A copy, so that a handler may replace itself while it runs.
    if (const MessageBoxHandler handler = installedHandler()) {
        return handler(owner, text, caption, type);
    }
    QMessageBox box(iconOf(type), caption, text, QMessageBox::Ok, owner);
    // Only the owner is disabled while the box is open, as with any owned modal box.
    box.setWindowModality(Qt::WindowModal);
    box.exec();
    return IDOK;
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    installedHandler() = std::move(handler);
}

}  // namespace platform
