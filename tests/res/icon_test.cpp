/*
 * Checks the shipped application icon, the hicolor PNGs and the scalable SVG against the ICO
 * layout and the restools generators. The ICO is read two ways: as raw bytes through the restest
 * helpers, to walk the directory and each image's header, palette and size, and through Qt's image
 * reader, to check transparency and compare the 16-pixel image with paintIcon. kExpectedImages
 * fixes the sizes, depths and file order that both kinds of check rely on.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QXmlStreamReader>
#include <cstdint>
#include <string>
#include <vector>

#include "bytes.h"
#include "icon_art.h"
#include "icon_palette.h"
#include "icon_set.h"

namespace {

// The copy compiled into the Qt resources; the byte-level tests read the file in the res directory
// instead.
constexpr const char* kIcoResource = ":/res/torvo-pll-filter.ico";

// One directory entry's fields as the tests expect them; a colour count of 0 is what the ICO
// format stores for 256 colours or more.
struct DirectoryEntry {
    int width;
    int height;
    int colourCount;
    int bitsPerPixel;
};

// The three images the application icon must provide, in file order.
const std::vector<DirectoryEntry> kExpectedImages{{32, 32, 16, 4}, {16, 16, 16, 4}, {32, 32, 0, 8}};

std::vector<std::uint8_t> shippedIco() {
    return restest::readFile(restest::resPath("torvo-pll-filter.ico"));
}

TEST(ShippedIcon, DirectoryListsThreeImagesOfTheRequiredSizesAndDepths) {
    const auto ico = shippedIco();
    // The first six bytes hold a reserved zero, the type and the image count.
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(restest::u16At(ico, 0), 0u);
    EXPECT_EQ(restest::u16At(ico, 2), 1u);  // an icon, not a cursor
    ASSERT_EQ(restest::u16At(ico, 4), kExpectedImages.size());

    // Image data starts right after the 16-byte directory entries; with three images that is 6 +
    // 48 = 54.
    std::size_t end = 6 + 16 * kExpectedImages.size();
    for (std::size_t i = 0; i < kExpectedImages.size(); ++i) {
        SCOPED_TRACE(i);
        const std::size_t entry = 6 + 16 * i;
        const DirectoryEntry& want = kExpectedImages[i];
        // Width, height and colour count are single bytes in the entry; at() throws instead of
        // reading past a short file.
        EXPECT_EQ(ico.at(entry), want.width);
        EXPECT_EQ(ico.at(entry + 1), want.height);
        EXPECT_EQ(ico.at(entry + 2), want.colourCount);
        EXPECT_EQ(restest::u16At(ico, entry + 4), 1u);  // planes
        EXPECT_EQ(restest::u16At(ico, entry + 6), want.bitsPerPixel);

        // The image data follows the directory without gaps and matches its entry.
        const std::uint32_t size = restest::u32At(ico, entry + 8);
        const std::uint32_t offset = restest::u32At(ico, entry + 12);
        // Each image must start where the previous one ended, the first at 54.
        EXPECT_EQ(offset, end);
        end = offset + size;
        // Checked before the image header is read, so a size running past the file stops this
        // test.
        ASSERT_LE(end, ico.size());
        // 40 is the size of the bitmap info header that opens each image.
        EXPECT_EQ(restest::u32At(ico, offset), 40u);
        EXPECT_EQ(restest::i32At(ico, offset + 4), want.width);
        EXPECT_EQ(restest::i32At(ico, offset + 8), 2 * want.height);  // colour rows and mask
        EXPECT_EQ(restest::u16At(ico, offset + 14), want.bitsPerPixel);

        // Rows are padded to whole 32-bit words: a 16-pixel row at 4 bits is 64 bits, 8 bytes,
        // while its mask row of 16 bits pads to 4 bytes.
        const std::uint32_t colourRow = (want.width * want.bitsPerPixel + 31) / 32 * 4;
        const std::uint32_t maskRow = (want.width + 31) / 32 * 4;
        // Header, four palette bytes per colour, then colour and mask rows; for 32 pixels at 4
        // bits that is 40 + 64 + (16 + 4) * 32 = 744.
        EXPECT_EQ(size, 40u + 4u * (1u << want.bitsPerPixel) +
                            (colourRow + maskRow) * static_cast<std::uint32_t>(want.height));
    }
    // No bytes may follow the last image.
    EXPECT_EQ(end, ico.size());
}

TEST(ShippedIcon, SixteenColourImagesUseTheStandardPalette) {
    const auto ico = shippedIco();
    ASSERT_FALSE(ico.empty());
    const auto& standard = restools::standardPalette16();
    for (std::size_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        // Images 0 and 1 are the 16-colour ones; their palette follows the 40-byte header, each
        // entry stored blue, green, red, with the fourth byte not checked.
        const std::size_t palette = restest::u32At(ico, 6 + 16 * i + 12) + 40;
        for (std::size_t k = 0; k < standard.size(); ++k) {
            EXPECT_EQ(ico.at(palette + 4 * k), standard[k].b);
            EXPECT_EQ(ico.at(palette + 4 * k + 1), standard[k].g);
            EXPECT_EQ(ico.at(palette + 4 * k + 2), standard[k].r);
        }
    }
}

TEST(ShippedIcon, QtReadsThreeImagesWithTransparentCornersAndAnOpaqueMiddle) {
    QImageReader reader(kIcoResource);
    ASSERT_EQ(reader.imageCount(), 3) << reader.errorString().toStdString();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        const int size = kExpectedImages[static_cast<std::size_t>(i)].width;
        ASSERT_EQ(image.size(), QSize(size, size));
        // In each of the three images the corners must be transparent and the centre opaque.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

// The 16-pixel artwork is drawn on the pixel grid, without the painter's rasteriser, so the
// shipped images must match the generator exactly.
TEST(ShippedIcon, SixteenPixelImageMatchesTheGenerator) {
    QImageReader reader(kIcoResource);
    ASSERT_TRUE(reader.jumpToImage(1));
    const QImage shipped = reader.read().convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = restools::paintIcon(16, restools::IconStyle::SixteenColour);
    ASSERT_EQ(shipped.size(), drawn.size());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Any transparent pixel counts as 0 whatever colour it holds, so only visible pixels
            // must match.
            const QRgb want = qAlpha(drawn.pixel(x, y)) == 0 ? 0u : drawn.pixel(x, y);
            const QRgb got = qAlpha(shipped.pixel(x, y)) == 0 ? 0u : shipped.pixel(x, y);
            ASSERT_EQ(got, want) << x << ',' << y;
        }
    }
}

TEST(ShippedIcon, SixteenPixelPngMatchesTheGenerator) {
    const QImage shipped = QImage(QString::fromStdString(restest::resPath(
                                      "icons/hicolor/16x16/apps/torvo-pll-filter.png")))
                               .convertToFormat(QImage::Format_ARGB32);
    // Unlike the ICO image, the PNG must equal the full-colour painting exactly, transparent
    // pixels included.
    EXPECT_EQ(shipped, restools::paintIcon(16, restools::IconStyle::FullColour));
}

class HicolorPng : public ::testing::TestWithParam<int> {};

TEST_P(HicolorPng, HasItsDirectorysSizeAndATransparentBackground) {
    const int size = GetParam();
    const std::string path = restest::resPath("icons/hicolor/" + std::to_string(size) + "x" +
                                              std::to_string(size) + "/apps/torvo-pll-filter.png");
    QImageReader reader(QString::fromStdString(path));
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << path;
    EXPECT_EQ(image.size(), QSize(size, size));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

// One test per size listed in restools::kHicolorSizes.
INSTANTIATE_TEST_SUITE_P(Sizes, HicolorPng, ::testing::ValuesIn(restools::kHicolorSizes));

TEST(ScalableIcon, IsAnSvgDocumentOnTheArtworksCanvas) {
    QFile file(QString::fromStdString(
        restest::resPath("icons/hicolor/scalable/apps/torvo-pll-filter.svg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    // The committed SVG must equal the generator's current output exactly, as text.
    EXPECT_EQ(QString::fromUtf8(svg), restools::iconSvg())
        << "the SVG is out of date: build the target regenerate_resources";

    QXmlStreamReader xml(svg);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("svg"));
    EXPECT_EQ(xml.namespaceUri(), QStringLiteral("http://www.w3.org/2000/svg"));
    EXPECT_EQ(xml.attributes().value("viewBox"), QStringLiteral("0 0 256 256"));
    // Reading to the end makes the parser go through the whole document, not just the root
    // element.
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

}  // namespace
