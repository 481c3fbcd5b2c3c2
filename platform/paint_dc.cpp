#include "platform/paint_dc.h"

#include <QWidget>

#include "platform/dialog.h"

namespace platform {

namespace {

constexpr int kIconExtent = 32;

}  // namespace

CPaintDC::CPaintDC(QWidget* window) : m_window(window), m_painter(window) {}

void CPaintDC::eraseIconBackground() {
    m_painter.fillRect(m_window->rect(), m_window->palette().window());
}

void CPaintDC::DrawIcon(int x, int y, const HICON& icon) {
    icon.paint(&m_painter, QRect(x, y, kIconExtent, kIconExtent));
}

int GetSystemMetrics(int index) {
    return index == SM_CXICON || index == SM_CYICON ? kIconExtent : 0;
}

void CDialog::paintEvent(QPaintEvent*) {
    OnPaint();
}

// Qt has already filled the background, and the controls paint themselves.
void CDialog::OnPaint() {}

// No icon of its own: the window manager shows the window icon.
HICON CDialog::OnQueryDragIcon() {
    return {};
}

}  // namespace platform
