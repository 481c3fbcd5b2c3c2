/*
 * Sizes padded DIB rows and writes the 40-byte info header that .bmp files and .ico images both
 * start with.
 */
#include "dib.h"

namespace restools {

std::uint32_t dibRowStride(int width, int bitsPerPixel) {
    const auto bits = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitsPerPixel);
    // Rounds the bit count up to whole 32-bit words. For example, 25 pixels at 4 bits is 100 bits,
    // which rounds up to 128 bits, or 16 bytes.
    return (bits + 31u) / 32u * 4u;
}

void writeInfoHeader(ByteWriter& out, const InfoHeader& header) {
    out.u32(kInfoHeaderSize);
    out.i32(header.width);
    out.i32(header.height);
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(header.bitsPerPixel));
    out.u32(0);
    out.u32(header.imageBytes);
    out.i32(header.pixelsPerMetre);
    out.i32(header.pixelsPerMetre);
    out.u32(0);
    out.u32(0);
}

}  // namespace restools
