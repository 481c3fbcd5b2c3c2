// Which images of the application icon are shipped, and in what form.
#pragma once

#include <array>
#include <vector>

#include "ico_file.h"

namespace restools {

// The images of the .ico, in file order: 32 x 32 and 16 x 16 in 16 colours, then 32 x 32 in
// 256 colours.
std::vector<IndexedIcon> applicationIconImages();

// The PNG sizes for the desktop's hicolor icon theme.
constexpr std::array<int, 8> kHicolorSizes{16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace restools
