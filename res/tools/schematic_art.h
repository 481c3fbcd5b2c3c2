// The loop filter picture of the calculator window: the parallel capacitor Cp on the left and
// the resistor R in series with the capacitor C on the right, between the VDDPLL rail at the
// top and the XFC rail at the bottom.
#pragma once

#include "rgb_image.h"

namespace restools {

constexpr int kSchematicWidth = 72;
constexpr int kSchematicHeight = 116;
constexpr Rgb kSchematicInk{0, 0, 0};
// The dialog face colour the picture was drawn for; it is opaque, not a transparent key.
constexpr Rgb kSchematicPaper{211, 210, 203};

RgbImage drawFilterSchematic();

}  // namespace restools
