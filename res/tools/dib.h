// The device-independent bitmap parts shared by .bmp files and .ico images.
#pragma once

#include <cstdint>

#include "byte_writer.h"

namespace restools {

constexpr std::uint32_t kInfoHeaderSize = 40;

// Bytes in one stored row: rows are padded to a multiple of four bytes.
std::uint32_t dibRowStride(int width, int bitsPerPixel);

struct InfoHeader {
    int width = 0;
    int height = 0;  // positive: rows stored bottom-up
    int bitsPerPixel = 0;
    std::uint32_t imageBytes = 0;
    std::int32_t pixelsPerMetre = 0;
};

// Writes a BITMAPINFOHEADER: one plane, no compression, every palette entry used.
void writeInfoHeader(ByteWriter& out, const InfoHeader& header);

}  // namespace restools
