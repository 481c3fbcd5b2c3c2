#pragma once

#include <QPainter>

#include "platform/win_types.h"

class QWidget;

namespace platform {

// Painting inside a window's OnPaint: valid only while the window handles its paint event.
class CPaintDC {
public:
    explicit CPaintDC(QWidget* window);
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    // Fills the client area with the window's background colour, under a minimised window's icon.
    void eraseIconBackground();
    // Draws `icon` at its large size (SM_CXICON x SM_CYICON) with its top-left corner at (x, y).
    void DrawIcon(int x, int y, const HICON& icon);

    QPainter& painter() { return m_painter; }

private:
    QWidget* m_window;
    QPainter m_painter;
};

// The sizes the layer draws with: SM_CXICON and SM_CYICON give 32; other indexes give 0.
int GetSystemMetrics(int index);

}  // namespace platform
