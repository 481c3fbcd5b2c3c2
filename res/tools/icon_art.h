// The application icon's artwork: a clock pulse held inside a loop arrow, the phase-locked loop,
// on a rounded blue tile. One vector description, painted at any size or written as SVG, with a
// hand-drawn pixel version at 16 x 16 where curves would blur.
#pragma once

#include <QImage>
#include <QString>

namespace restools {

enum class IconStyle {
    // Gradient tile and smooth edges, for the 256-colour image and the PNG sizes.
    FullColour,
    // Flat colours of the standard 16-colour palette and hard edges, so that every pixel is
    // exactly a palette colour.
    SixteenColour,
};

// A size x size picture with a transparent background, in QImage::Format_ARGB32. The same
// size and style always give the same pixels.
QImage paintIcon(int size, IconStyle style);

// The FullColour artwork as a standalone SVG document.
QString iconSvg();

}  // namespace restools
