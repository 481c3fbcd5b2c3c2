/*
 * Paints the icon three times and converts each painting to the palette form its .ico slot needs.
 */
#include "icon_set.h"

#include "icon_art.h"
#include "icon_palette.h"

namespace restools {

std::vector<IndexedIcon> applicationIconImages() {
    return {toSixteenColours(paintIcon(32, IconStyle::SixteenColour)),
            toSixteenColours(paintIcon(16, IconStyle::SixteenColour)),
            toTwoHundredFiftySixColours(paintIcon(32, IconStyle::FullColour))};
}

}  // namespace restools
