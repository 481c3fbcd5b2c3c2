// Encodes palette images as a Windows .ico file.
#pragma once

#include <cstdint>
#include <vector>

#include "rgb_image.h"

namespace restools {

// One square image of an icon: palette indices plus the AND mask that makes pixels transparent.
struct IndexedIcon {
    int size = 0;
    int bitsPerPixel = 0;               // 4 or 8
    std::vector<Rgb> palette;           // exactly 1 << bitsPerPixel entries
    std::vector<std::uint8_t> indices;  // size * size, row by row from the top
    std::vector<bool> transparent;      // size * size, row by row from the top
};

// ICONDIR, one ICONDIRENTRY per image, then each image as BITMAPINFOHEADER, palette, colour
// rows and mask rows, both bottom-up. Images keep their order.
std::vector<std::uint8_t> encodeIco(const std::vector<IndexedIcon>& images);

}  // namespace restools
