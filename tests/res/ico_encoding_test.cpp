/*
 * Checks the restools ICO encoder and its two colour-reduction functions. Indexed test icons from
 * pattern are encoded with encodeIco, decoded again by Qt's ico reader and compared pixel by
 * pixel, over three sizes and two depths and in a file holding several images. The reduction tests
 * feed small hand-made images to toSixteenColours and toTwoHundredFiftySixColours and check the
 * palette, indices and transparency they return.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <ostream>
#include <vector>

#include "ico_file.h"
#include "icon_palette.h"

namespace {

using restools::IndexedIcon;
using restools::Rgb;

// A pattern that tells rows, columns, nibbles and mask bits apart: no two neighbouring pixels
// share an index, and the transparent pixels fall at irregular places.
IndexedIcon pattern(int size, int bitsPerPixel) {
    // Palette, indices and transparency start empty and are filled below; indices and transparency
    // get one entry per pixel in row-major order.
    IndexedIcon icon{.size = size,
                     .bitsPerPixel = bitsPerPixel,
                     .palette = {},
                     .indices = {},
                     .transparent = {}};
    // A full palette for the depth: 16 entries at 4 bits, 256 at 8.
    const int colours = 1 << bitsPerPixel;
    for (int i = 0; i < colours; ++i) {
        // Each colour is derived from its index, e.g. index 2 gives (74, 253, 22); the green
        // channel 255 - i differs for every index up to 255, so no two entries are equal.
        icon.palette.push_back(Rgb{static_cast<std::uint8_t>(i * 37 % 256),
                                   static_cast<std::uint8_t>(255 - i),
                                   static_cast<std::uint8_t>(i * 11 % 256)});
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // For x 1, y 2 at 4 bits the index is (1 + 6 + 2) % 16 = 9.
            icon.indices.push_back(static_cast<std::uint8_t>((x + 3 * y + x * y) % colours));
            // Pixel (0, 0) is always transparent since 0 % 7 is 0; (1, 3) gives 14 and is
            // transparent too, while (2, 1) gives 13 and is not.
            icon.transparent.push_back((x * 5 + y * 3) % 7 == 0);
        }
    }
    return icon;
}

std::vector<QImage> decodeWithQt(const std::vector<std::uint8_t>& ico) {
    // QByteArray copies the encoded bytes for QBuffer to read, and the reader is told the format
    // is "ico" instead of guessing it.
    QByteArray data(reinterpret_cast<const char*>(ico.data()), static_cast<qsizetype>(ico.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    std::vector<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        // Converting to ARGB32 gives every decoded image the same 32-bit layout with alpha,
        // whatever format the reader returned.
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

void expectSamePixels(const IndexedIcon& icon, const QImage& decoded) {
    // ASSERT_* in this helper only leaves the helper on failure, so the first wrong pixel ends the
    // comparison instead of flooding the output.
    ASSERT_EQ(decoded.size(), QSize(icon.size, icon.size));
    for (int y = 0; y < icon.size; ++y) {
        for (int x = 0; x < icon.size; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * icon.size + x;
            const QRgb pixel = decoded.pixel(x, y);
            // Only alpha is checked for a masked pixel; the colour underneath it is not compared.
            if (icon.transparent[i]) {
                ASSERT_EQ(qAlpha(pixel), 0) << x << ',' << y;
            } else {
                const Rgb& c = icon.palette[icon.indices[i]];
                ASSERT_EQ(pixel, qRgba(c.r, c.g, c.b, 255)) << x << ',' << y;
            }
        }
    }
}

struct Shape {
    int size;
    int bitsPerPixel;
};

// gtest uses this to name the parameter in its output, e.g. "24 px, 4 bits".
void PrintTo(const Shape& s, std::ostream* out) {
    *out << s.size << " px, " << s.bitsPerPixel << " bits";
}

class IcoRoundTrip : public ::testing::TestWithParam<Shape> {};

// Qt's own .ico reader is the independent judge of byte order, bit packing and mask layout.
TEST_P(IcoRoundTrip, QtReadsBackEveryPixel) {
    const IndexedIcon icon = pattern(GetParam().size, GetParam().bitsPerPixel);
    // One icon goes in, so exactly one image must come back.
    const auto images = decodeWithQt(restools::encodeIco({icon}));
    ASSERT_EQ(images.size(), 1u);
    expectSamePixels(icon, images.front());
}

// 16 and 24 pixels leave mask rows (and for 24 also 4-bit colour rows) to be padded to four
// bytes; 32 needs no padding.
INSTANTIATE_TEST_SUITE_P(Shapes, IcoRoundTrip,
                         ::testing::Values(Shape{16, 4}, Shape{24, 4}, Shape{32, 4}, Shape{16, 8},
                                           Shape{24, 8}, Shape{32, 8}));

TEST(IcoEncoding, KeepsSeveralImagesInOrder) {
    // Mixed sizes and depths in one file; the decoded images must keep the order given.
    const std::vector<IndexedIcon> icons{pattern(32, 4), pattern(16, 4), pattern(32, 8)};
    const auto images = decodeWithQt(restools::encodeIco(icons));
    ASSERT_EQ(images.size(), icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        expectSamePixels(icons[i], images[i]);
    }
}

TEST(IcoEncoding, RefusesAPaletteThatDoesNotMatchTheDepth) {
    IndexedIcon icon = pattern(16, 4);
    // One entry short leaves 15 colours for a 4-bit icon, which encodeIco must reject with
    // std::invalid_argument.
    icon.palette.pop_back();
    EXPECT_THROW(restools::encodeIco({icon}), std::invalid_argument);
}

// The expected indices are positions in standardPalette16: navy at 4, near-yellow at 11,
// near-silver at 7. Alpha 127 counts as transparent and alpha 128 as opaque, so the cut lies
// between them, and the transparent pixel gets index 0.
TEST(SixteenColours, MapsEachColourToTheNearestStandardColour) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 128, 255));      // navy exactly
    image.setPixel(1, 0, qRgba(250, 250, 10, 255));   // near yellow
    image.setPixel(0, 1, qRgba(255, 255, 255, 127));  // under half opaque
    image.setPixel(1, 1, qRgba(190, 190, 195, 128));  // near silver, half opaque
    const IndexedIcon icon = restools::toSixteenColours(image);
    EXPECT_EQ(icon.bitsPerPixel, 4);
    EXPECT_EQ(icon.palette, restools::standardPalette16());
    EXPECT_EQ(icon.indices, (std::vector<std::uint8_t>{4, 11, 0, 7}));
    EXPECT_EQ(icon.transparent, (std::vector<bool>{false, false, true, false}));
}

// Column 0 is fully transparent red; its index must be 0 and palette entry 0 must be black, so the
// hidden red takes no palette entry. The other 15 columns by 16 rows give 240 distinct colours,
// few enough for 256 entries, so each must be kept exactly.
TEST(TwoHundredFiftySixColours, KeepsAFewColoursExactlyAndBlackUnderTransparentPixels) {
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            image.setPixel(x, y, x == 0 ? qRgba(200, 10, 10, 0) : qRgba(x * 16, y * 16, 99, 255));
        }
    }
    const IndexedIcon icon = restools::toTwoHundredFiftySixColours(image);
    ASSERT_EQ(icon.palette.size(), 256u);
    EXPECT_EQ(icon.palette[0], (Rgb{0, 0, 0}));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 16 + x;
            ASSERT_EQ(icon.transparent[i], x == 0);
            if (x == 0) {
                EXPECT_EQ(icon.indices[i], 0);
            } else {
                const Rgb expected{static_cast<std::uint8_t>(x * 16),
                                   static_cast<std::uint8_t>(y * 16), 99};
                EXPECT_EQ(icon.palette[icon.indices[i]], expected) << x << ',' << y;
            }
        }
    }
}

// 32 by 32 distinct colours make 1024, more than the 256-entry palette holds, so each pixel need
// only get a palette colour within 12 of its own on every channel.
TEST(TwoHundredFiftySixColours, ApproximatesMoreColoursThanThePaletteHolds) {
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            image.setPixel(x, y, qRgb(x * 8, y * 8, (x + y) * 4));
        }
    }
    const IndexedIcon icon = restools::toTwoHundredFiftySixColours(image);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgb& c = icon.palette[icon.indices[static_cast<std::size_t>(y) * 32 + x]];
            EXPECT_NEAR(c.r, x * 8, 12) << x << ',' << y;
            EXPECT_NEAR(c.g, y * 8, 12) << x << ',' << y;
            EXPECT_NEAR(c.b, (x + y) * 4, 12) << x << ',' << y;
        }
    }
}

}  // namespace
