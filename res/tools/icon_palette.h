// Turns painted icon images into the palette images that an .ico file stores.
#pragma once

#include <QImage>
#include <vector>

#include "ico_file.h"

namespace restools {

// The sixteen colours of the standard palette, in their customary order from black to white.
const std::vector<Rgb>& standardPalette16();

// Pixels with less than half opacity become transparent; the others take the nearest colour
// of the standard palette.
IndexedIcon toSixteenColours(const QImage& image);

// As above, with a palette of up to 255 colours chosen by median cut. Entry 0 is black, the
// colour under every transparent pixel, so the mask leaves the screen unchanged there.
IndexedIcon toTwoHundredFiftySixColours(const QImage& image);

}  // namespace restools
