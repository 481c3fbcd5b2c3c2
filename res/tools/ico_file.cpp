/*
 * Validates palette icon images and serializes them into one .ico byte stream. encodeIco checks
 * every image first. It then writes the 6-byte directory and one 16-byte entry per image, whose
 * offsets it accumulates from the image sizes, and finally each image body through writeImage. The
 * size helpers must compute exactly the byte counts that writeImage emits, or the directory's
 * sizes and offsets will not match the bytes that follow. Any layout change has to be made in both
 * places.
 */
#include "ico_file.h"

#include <cstddef>
#include <stdexcept>

#include "byte_writer.h"
#include "dib.h"

namespace restools {

namespace {

constexpr std::uint32_t kDirectorySize = 6;
constexpr std::uint32_t kEntrySize = 16;
constexpr std::uint16_t kIconType = 1;

std::uint32_t paletteBytes(const IndexedIcon& icon) {
    return static_cast<std::uint32_t>(icon.palette.size()) * 4u;
}

std::uint32_t colourBytes(const IndexedIcon& icon) {
    return dibRowStride(icon.size, icon.bitsPerPixel) * static_cast<std::uint32_t>(icon.size);
}

std::uint32_t maskBytes(const IndexedIcon& icon) {
    return dibRowStride(icon.size, 1) * static_cast<std::uint32_t>(icon.size);
}

std::uint32_t imageBytes(const IndexedIcon& icon) {
    // Covers the header, 4 bytes per palette entry, the padded colour rows and the padded mask
    // rows. For a 32-pixel 4-bit image this is 40 + 64 + 16*32 + 4*32 = 744 bytes.
    return kInfoHeaderSize + paletteBytes(icon) + colourBytes(icon) + maskBytes(icon);
}

void check(const IndexedIcon& icon) {
    const auto pixels = static_cast<std::size_t>(icon.size) * static_cast<std::size_t>(icon.size);
    // The palette must hold exactly 16 or 256 entries to match bitsPerPixel, and both pixel arrays
    // must hold size*size values. The size limit of 256 matches the directory's one-byte width,
    // where 256 wraps to 0.
    const bool valid = icon.size > 0 && icon.size <= 256 &&
                       (icon.bitsPerPixel == 4 || icon.bitsPerPixel == 8) &&
                       icon.palette.size() == (std::size_t{1} << icon.bitsPerPixel) &&
                       icon.indices.size() == pixels && icon.transparent.size() == pixels;
    if (!valid) {
        throw std::invalid_argument("inconsistent icon image");
    }
    // Keeping every index below the palette length also keeps a 4-bit index inside its own nibble,
    // so packing cannot spill into the neighbouring pixel.
    for (std::uint8_t index : icon.indices) {
        if (index >= icon.palette.size()) {
            throw std::invalid_argument("palette index out of range");
        }
    }
}

void writeImage(ByteWriter& out, const IndexedIcon& icon) {
    // The header describes the colour rows and the mask rows stacked, hence twice the height.
    writeInfoHeader(out, {.width = icon.size,
                          .height = 2 * icon.size,
                          .bitsPerPixel = icon.bitsPerPixel,
                          .imageBytes = colourBytes(icon) + maskBytes(icon),
                          .pixelsPerMetre = 0});
    for (const Rgb& c : icon.palette) {
        out.u8(c.b);
        out.u8(c.g);
        out.u8(c.r);
        out.u8(0);
    }

    // With 4 bits, two pixels share a byte and the left one takes the high nibble: the shift is 4
    // for k = 0 and 0 for k = 1. With 8 bits, the shift is always 0.
    const int perByte = 8 / icon.bitsPerPixel;
    const std::uint32_t colourStride = dibRowStride(icon.size, icon.bitsPerPixel);
    // Rows are emitted bottom-up because the header's height is positive.
    for (int y = icon.size - 1; y >= 0; --y) {
        const std::size_t row = static_cast<std::size_t>(y) * icon.size;
        std::uint32_t written = 0;
        for (int x = 0; x < icon.size; x += perByte) {
            std::uint8_t packed = 0;
            for (int k = 0; k < perByte && x + k < icon.size; ++k) {
                const int shift = 8 - icon.bitsPerPixel * (k + 1);
                packed = static_cast<std::uint8_t>(packed | (icon.indices[row + x + k] << shift));
            }
            out.u8(packed);
            ++written;
        }
        out.zeros(colourStride - written);
    }

    const std::uint32_t maskStride = dibRowStride(icon.size, 1);
    for (int y = icon.size - 1; y >= 0; --y) {
        const std::size_t row = static_cast<std::size_t>(y) * icon.size;
        std::uint32_t written = 0;
        for (int x = 0; x < icon.size; x += 8) {
            std::uint8_t packed = 0;
            for (int k = 0; k < 8 && x + k < icon.size; ++k) {
                if (icon.transparent[row + x + k]) {
                    // A set mask bit marks a transparent pixel. Bit 7 is the leftmost pixel of
                    // each group of eight.
                    packed = static_cast<std::uint8_t>(packed | (0x80u >> k));
                }
            }
            out.u8(packed);
            ++written;
        }
        // Pads each row to the four-byte stride. A 16-pixel row writes 2 mask bytes against a
        // stride of 4, so 2 zero bytes follow.
        out.zeros(maskStride - written);
    }
}

}  // namespace

std::vector<std::uint8_t> encodeIco(const std::vector<IndexedIcon>& images) {
    // All images are checked before anything is written, so an invalid image throws and no partial
    // output is returned.
    for (const IndexedIcon& icon : images) {
        check(icon);
    }

    ByteWriter out;
    out.u16(0);
    out.u16(kIconType);
    out.u16(static_cast<std::uint16_t>(images.size()));

    // The first image starts right after the directory and all its entries: with three images that
    // is 6 + 3*16 = 54.
    std::uint32_t offset = kDirectorySize + kEntrySize * static_cast<std::uint32_t>(images.size());
    for (const IndexedIcon& icon : images) {
        // A stored width, height or colour count of 0 stands for 256.
        out.u8(static_cast<std::uint8_t>(icon.size & 0xFF));
        out.u8(static_cast<std::uint8_t>(icon.size & 0xFF));
        out.u8(static_cast<std::uint8_t>(icon.palette.size() & 0xFF));
        // A reserved zero byte, followed by one colour plane.
        out.u8(0);
        out.u16(1);
        out.u16(static_cast<std::uint16_t>(icon.bitsPerPixel));
        out.u32(imageBytes(icon));
        out.u32(offset);
        offset += imageBytes(icon);
    }
    for (const IndexedIcon& icon : images) {
        writeImage(out, icon);
    }
    return out.bytes();
}

}  // namespace restools
