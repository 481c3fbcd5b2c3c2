/*
 * Tests painting while minimised with IconDialog, which draws a red 32 x 32 icon centred in the
 * client area when iconic and otherwise defers to the base OnPaint. The grabbed image is checked
 * pixel by pixel at the icon's edges. A last test sets a window icon and checks that the base
 * OnQueryDragIcon still returns none.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "tests/platform/test_dialog.h"

namespace {

// Paints its icon centred while minimised, the way an application's dialog does.
class IconDialog : public platform::CDialog {
public:
    IconDialog() : CDialog(bareTemplate()) {
        QPixmap red(32, 32);
        red.fill(Qt::red);
        m_icon = platform::HICON(red);
    }
    // Makes the protected OnQueryDragIcon callable from a test.
    platform::HICON dragIcon() { return OnQueryDragIcon(); }

protected:
    void OnPaint() override {
        if (!IsIconic()) {
            CDialog::OnPaint();
            return;
        }
        platform::CPaintDC dc(this);
        dc.eraseIconBackground();
        const QRect client = GetClientRect();
        // For a 36 x 39 client and a 32-pixel icon: x = (36 - 32 + 1) / 2 = 2 and y = (39 - 32 +
        // 1) / 2 = 4.
        const int x = (client.width() - platform::GetSystemMetrics(platform::SM_CXICON) + 1) / 2;
        const int y = (client.height() - platform::GetSystemMetrics(platform::SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_icon);
    }

private:
    platform::HICON m_icon;
};

bool isRed(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == Qt::red;
}

TEST(MinimisedPainting, DrawsTheIconCentredAt32By32) {
    IconDialog dialog;
    dialog.createControls();
    dialog.showMinimized();
    const QImage image = dialog.grab().toImage();
    // 36 x 39 pixels: the icon spans 2..33 and 4..35.
    ASSERT_EQ(image.size(), QSize(36, 39));
    // Top-left and bottom-right corners are red, and one pixel beyond each edge is not.
    EXPECT_TRUE(isRed(image, 2, 4));
    EXPECT_TRUE(isRed(image, 33, 35));
    EXPECT_FALSE(isRed(image, 1, 4));
    EXPECT_FALSE(isRed(image, 2, 3));
    EXPECT_FALSE(isRed(image, 34, 35));
    EXPECT_FALSE(isRed(image, 33, 36));
}

TEST(MinimisedPainting, NotMinimisedPaintsTheOrdinaryDialog) {
    IconDialog dialog;
    dialog.createControls();
    dialog.show();
    EXPECT_FALSE(dialog.IsIconic());
    const QImage image = dialog.grab().toImage();
    // A pixel that would lie inside a centred icon is not red when the window is shown normally.
    EXPECT_FALSE(isRed(image, 18, 19));
}

TEST(WindowIcon, IsSetAndTheBaseDragIconIsNone) {
    IconDialog dialog;
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    dialog.SetIcon(platform::HICON(blue), true);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // Setting the window icon leaves the base drag icon null.
    EXPECT_TRUE(dialog.dragIcon().isNull());
}

}  // namespace
