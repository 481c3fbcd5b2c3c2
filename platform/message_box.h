#pragma once

#include <functional>

#include "platform/win_types.h"

class QWidget;

namespace platform {

// Shows a modal box owned by `owner` with one OK button and the icon of `type`
// (MB_ICONERROR, MB_ICONEXCLAMATION); returns IDOK once the user has closed it.
int showMessageBox(QWidget* owner, const CString& text, const CString& caption, unsigned type);

// The seam for tests: while a handler is installed, every message box goes to it instead of
// the screen, and its return value is the box's result. An empty handler restores the real box.
using MessageBoxHandler =
    std::function<int(QWidget* owner, const CString& text, const CString& caption, unsigned type)>;
void setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
