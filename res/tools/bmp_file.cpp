/*
 * Encodes an RgbImage as an uncompressed 24-bit bitmap in memory. It writes the 14-byte file
 * header, then the info header from writeInfoHeader, then the pixel rows. Rows go last image row
 * first, each row padded out to the stride from dibRowStride.
 */
#include "bmp_file.h"

#include "byte_writer.h"
#include "dib.h"

namespace restools {

namespace {
constexpr std::uint32_t kFileHeaderSize = 14;
}

std::vector<std::uint8_t> encodeBmp24(const RgbImage& image, std::int32_t pixelsPerMetre) {
    const std::uint32_t stride = dibRowStride(image.width(), 24);
    const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(image.height());
    // The pixels start right after the two headers, because no palette sits in between.
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize;

    ByteWriter out;
    out.u8('B');
    out.u8('M');
    out.u32(pixelOffset + imageBytes);
    out.u16(0);
    out.u16(0);
    out.u32(pixelOffset);
    writeInfoHeader(out, {.width = image.width(),
                          .height = image.height(),
                          .bitsPerPixel = 24,
                          .imageBytes = imageBytes,
                          .pixelsPerMetre = pixelsPerMetre});
    // Each row holds 3 bytes per pixel; the rest of the stride is filled with zeros.
    const std::uint32_t rowPadding = stride - static_cast<std::uint32_t>(image.width()) * 3u;
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.pixel(x, y);
            out.u8(c.b);
            out.u8(c.g);
            out.u8(c.r);
        }
        out.zeros(rowPadding);
    }
    return out.bytes();
}

}  // namespace restools
