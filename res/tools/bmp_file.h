// Encodes a picture as a 24-bit Windows .bmp file.
#pragma once

#include <cstdint>
#include <vector>

#include "rgb_image.h"

namespace restools {

// 96 dpi expressed in pixels per metre, as the bitmap header records resolution.
constexpr std::int32_t kPixelsPerMetre96Dpi = 3780;

// BITMAPFILEHEADER, BITMAPINFOHEADER, then the rows bottom-up in blue-green-red order.
std::vector<std::uint8_t> encodeBmp24(const RgbImage& image, std::int32_t pixelsPerMetre);

}  // namespace restools
