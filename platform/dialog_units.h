#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace platform {

// The dialog's base units: horizontal = average width of A-Z a-z, rounded as the original
// platform does; vertical = the font's height.
QSize dialogBaseUnits(const QFont& font);

// Dialog units to pixels: x * base.width / 4 and y * base.height / 8, halves away from zero.
QRect mapDialogRect(const QRect& dialogUnits, QSize baseUnits);

// The font a template's face resolves to here. Faces that Linux lacks get a metric
// substitute, so the window keeps its original pixel size.
QFont dialogFont(const char* faceName, int pointSize);

}  // namespace platform
