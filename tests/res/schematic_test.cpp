/*
 * Checks the filter schematic bitmap in three ways. The drawing code must still reproduce the file
 * under res/ byte for byte. That file's BMP headers must describe a 72 by 116 image at 24 bits per
 * pixel. The image loaded from the Qt resource must hold only ink and paper, in the expected
 * shapes. The ShippedSchematic fixture loads that resource once per test suite into a static
 * image, which at and inkSpan read. The parameterised SchematicSample suite inherits the fixture,
 * so each suite loads and frees its own copy.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "bmp_file.h"
#include "bytes.h"
#include "schematic_art.h"

namespace {

// Opaque black. Every loaded pixel must equal this or kPaper exactly, so any blending or colour
// shift fails LoadsAtItsOwnSizeWithOnlyInkAndPaper.
constexpr QRgb kInk = 0xff000000;
constexpr QRgb kPaper = 0xffd3d2cb;  // RGB 211, 210, 203

class ShippedSchematic : public ::testing::Test {
protected:
    // Runs before the first test of each suite that uses this fixture. A resource that fails to
    // load leaves a null QImage rather than a null pointer, which is why the tests assert isNull
    // first.
    static void SetUpTestSuite() { image_ = new QImage(":/res/filter_schematic.bmp"); }
    // Frees the image after the suite's last test and resets the pointer, so no later code sees a
    // freed image.
    static void TearDownTestSuite() {
        delete image_;
        image_ = nullptr;
    }

    // Callers keep x within 0..71 and y within 0..115, the loaded size; nothing here checks the
    // range.
    static QRgb at(int x, int y) { return image_->pixel(x, y); }

    // The first and last ink column of a row within [from, to], if the row has ink there.
    static std::optional<std::pair<int, int>> inkSpan(int y, int from, int to) {
        // Stays empty when no column in [from, to] is ink.
        std::optional<std::pair<int, int>> span;
        for (int x = from; x <= to; ++x) {
            if (at(x, y) == kInk) {
                // Only the outermost ink columns are kept, so gaps inside the span go unnoticed:
                // ink at 52, 53 and 60 gives {52, 60}. The resistor test checks the interior
                // separately.
                span = span ? std::pair{span->first, x} : std::pair{x, x};
            }
        }
        return span;
    }

    // Owned by the fixture between SetUpTestSuite and TearDownTestSuite and shared by every test
    // of the suite.
    static QImage* image_;
};

QImage* ShippedSchematic::image_ = nullptr;

// Regenerates the bitmap from the drawing code at 96 dpi and compares it with the file under res/.
// Editing the drawing without regenerating the resource therefore fails here.
TEST(SchematicGenerator, ReproducesTheShippedBitmapByteForByte) {
    const auto generated =
        restools::encodeBmp24(restools::drawFilterSchematic(), restools::kPixelsPerMetre96Dpi);
    const auto shipped = restest::readFile(restest::resPath("filter_schematic.bmp"));
    // An empty read means the file is missing or unreadable. Asserting first keeps the
    // comparison's message from wrongly blaming an out-of-date file.
    ASSERT_FALSE(shipped.empty());
    EXPECT_TRUE(generated == shipped)
        << "res/filter_schematic.bmp is out of date: build the target regenerate_resources";
}

TEST(SchematicFile, HeadersDescribeA72By116TrueColourBitmapAt96Dpi) {
    const auto bmp = restest::readFile(restest::resPath("filter_schematic.bmp"));
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // The file size field must equal the real file length, so trailing or truncated bytes fail.
    EXPECT_EQ(restest::u32At(bmp, 2), bmp.size());
    EXPECT_EQ(restest::u32At(bmp, 10), 54u);  // pixels right after the two headers
    EXPECT_EQ(restest::u32At(bmp, 14), 40u);  // BITMAPINFOHEADER
    // Width and height are signed 32-bit fields at offsets 18 and 22 of the file.
    EXPECT_EQ(restest::i32At(bmp, 18), 72);
    EXPECT_EQ(restest::i32At(bmp, 22), 116);  // positive: stored bottom-up
    // One colour plane at 24 bits per pixel, so no palette sits between the headers and the
    // pixels.
    EXPECT_EQ(restest::u16At(bmp, 26), 1u);
    EXPECT_EQ(restest::u16At(bmp, 28), 24u);
    EXPECT_EQ(restest::u32At(bmp, 30), 0u);  // uncompressed
    // Each row is 72 × 3 = 216 bytes, already a multiple of four, so rows carry no padding and the
    // pixel data is 216 × 116 = 25056 bytes.
    EXPECT_EQ(restest::u32At(bmp, 34), 72u * 3u * 116u);
    // 3780 pixels per metre is 96 dpi: 3780 × 0.0254 ≈ 96.0, the same for both axes.
    EXPECT_EQ(restest::i32At(bmp, 38), 3780);
    EXPECT_EQ(restest::i32At(bmp, 42), 3780);
    // 54 header bytes plus the pixel data, with nothing after it.
    EXPECT_EQ(bmp.size(), 54u + 72u * 3u * 116u);
}

// Reads the compiled-in resource, not the file on disk that the first two tests read.
TEST_F(ShippedSchematic, LoadsAtItsOwnSizeWithOnlyInkAndPaper) {
    ASSERT_FALSE(image_->isNull());
    ASSERT_EQ(image_->size(), QSize(72, 116));
    for (int y = 0; y < image_->height(); ++y) {
        for (int x = 0; x < image_->width(); ++x) {
            const QRgb c = at(x, y);
            // ASSERT stops at the first stray colour, so one bad region does not flood the log
            // with a failure per pixel.
            ASSERT_TRUE(c == kInk || c == kPaper)
                << "pixel " << x << ',' << y << " is " << QColor(c).name().toStdString();
        }
    }
}

// One probe: a pixel position, whether it must be ink, and a label used in failure output.
struct Sample {
    int x;
    int y;
    bool ink;
    const char* what;
};

// gtest calls this to print a Sample parameter, so failures name the part rather than dumping the
// struct's bytes.
void PrintTo(const Sample& s, std::ostream* out) {
    *out << s.what << " at " << s.x << ',' << s.y;
}

// Parameterised over Sample but reusing ShippedSchematic's static image, so all probes of the
// suite share one load.
class SchematicSample : public ShippedSchematic, public ::testing::WithParamInterface<Sample> {};

TEST_P(SchematicSample, HasTheExpectedColour) {
    const Sample& s = GetParam();
    ASSERT_FALSE(image_->isNull());
    EXPECT_EQ(at(s.x, s.y), s.ink ? kInk : kPaper) << s.what << " at " << s.x << ',' << s.y;
}

// Each group pairs points just inside a part with points just outside it. A shape that grows or
// shrinks by one pixel on any edge therefore fails.
INSTANTIATE_TEST_SUITE_P(
    Parts, SchematicSample,
    ::testing::Values(
        // Rails: rows 0-4 and 112-115, columns 0-55.
        Sample{0, 0, true, "top rail"}, Sample{55, 4, true, "top rail end"},
        Sample{56, 0, false, "right of the top rail"}, Sample{0, 5, false, "below the top rail"},
        Sample{0, 112, true, "bottom rail"}, Sample{55, 115, true, "bottom rail end"},
        Sample{56, 115, false, "right of the bottom rail"},
        Sample{0, 111, false, "above the bottom rail"},
        // Left wire, columns 14-17, broken by Cp.
        Sample{14, 5, true, "left wire top"}, Sample{17, 61, true, "left wire above Cp"},
        Sample{13, 30, false, "left of the left wire"},
        Sample{18, 30, false, "right of the left wire"}, Sample{14, 73, true, "left wire below Cp"},
        Sample{17, 111, true, "left wire bottom"},
        // Cp plates, columns 4-27, rows 62-65 and 69-72, gap 66-68.
        Sample{4, 62, true, "Cp upper plate"}, Sample{27, 65, true, "Cp upper plate"},
        Sample{4, 69, true, "Cp lower plate"}, Sample{27, 72, true, "Cp lower plate"},
        Sample{3, 63, false, "left of Cp"}, Sample{28, 70, false, "right of Cp"},
        Sample{4, 61, false, "above Cp"}, Sample{27, 73, false, "below Cp"},
        Sample{15, 66, false, "Cp gap"}, Sample{16, 68, false, "Cp gap"},
        Sample{4, 67, false, "Cp gap"}, Sample{27, 67, false, "Cp gap"},
        // Right wire, columns 52-55: to row 17, rows 57-83 and from row 95.
        Sample{52, 5, true, "right wire top"}, Sample{55, 17, true, "right wire above R"},
        Sample{51, 10, false, "left of the right wire"},
        Sample{56, 10, false, "right of the right wire"}, Sample{52, 57, true, "wire below R"},
        Sample{55, 83, true, "wire above C"},
        Sample{51, 70, false, "left of the wire between R and C"},
        Sample{56, 70, false, "right of the wire between R and C"},
        Sample{52, 95, true, "wire below C"}, Sample{55, 111, true, "right wire bottom"},
        // C plates, columns 42-65, rows 84-87 and 91-94, gap 88-90.
        Sample{42, 84, true, "C upper plate"}, Sample{65, 87, true, "C upper plate"},
        Sample{42, 91, true, "C lower plate"}, Sample{65, 94, true, "C lower plate"},
        Sample{41, 85, false, "left of C"}, Sample{66, 92, false, "right of C"},
        Sample{53, 88, false, "C gap"}, Sample{54, 90, false, "C gap"},
        Sample{42, 89, false, "C gap"}, Sample{65, 89, false, "C gap"},
        // The resistor's swings: right to column 62, left to column 45.
        Sample{62, 22, true, "right swing"}, Sample{63, 22, false, "past the right swing"},
        Sample{62, 34, true, "right swing"}, Sample{63, 34, false, "past the right swing"},
        Sample{62, 46, true, "right swing"}, Sample{63, 46, false, "past the right swing"},
        Sample{45, 28, true, "left swing"}, Sample{44, 28, false, "past the left swing"},
        Sample{45, 40, true, "left swing"}, Sample{44, 40, false, "past the left swing"},
        Sample{45, 52, true, "left swing"}, Sample{44, 52, false, "past the left swing"},
        // Background between the branches.
        Sample{35, 40, false, "between the branches"}, Sample{70, 60, false, "right margin"}));

// Only plate rows may reach column 65, and resistor rows column 62. Every other row ends at 55,
// the last column of the rails and the right wire. For example, y = 30 is a resistor row, so
// columns 63 to 71 must be paper.
TEST_F(ShippedSchematic, NothingIsDrawnRightOfTheRailsButTheSwingsAndThePlates) {
    ASSERT_FALSE(image_->isNull());
    for (int y = 0; y < 116; ++y) {
        const bool resistor = y >= 18 && y <= 56;
        const bool plate = (y >= 84 && y <= 87) || (y >= 91 && y <= 94);
        const int lastAllowed = plate ? 65 : resistor ? 62 : 55;
        for (int x = lastAllowed + 1; x < 72; ++x) {
            ASSERT_EQ(at(x, y), kPaper) << "ink at " << x << ',' << y;
        }
    }
}

TEST_F(ShippedSchematic, TheResistorIsAnEightPixelStrokeJoinedToTheWireAtBothEnds) {
    ASSERT_FALSE(image_->isNull());
    // Right of the left branch, every row of the resistor holds one unbroken run of eight.
    std::pair<int, int> previous{52, 55};  // the wire above it, row 17
    // Columns 30 to 71 leave out the left branch, whose widest part, Cp, ends at column 27, so
    // each span belongs to the resistor alone.
    for (int y = 18; y <= 56; ++y) {
        const auto span = inkSpan(y, 30, 71);
        ASSERT_TRUE(span) << "row " << y;
        // inkSpan gives only the ends, so the width is checked here and the loop below confirms no
        // paper lies between them.
        EXPECT_EQ(span->second - span->first + 1, 8) << "row " << y;
        for (int x = span->first; x <= span->second; ++x) {
            ASSERT_EQ(at(x, y), kInk) << "gap in row " << y;
        }
        // Each row overlaps the one above, so the zigzag is one connected line.
        EXPECT_LE(span->first, previous.second) << "row " << y;
        EXPECT_GE(span->second, previous.first) << "row " << y;
        previous = *span;
    }
    // Row 57 is the wire below the resistor. It must cover exactly columns 52 to 55 and overlap
    // the last resistor row.
    const auto wire = inkSpan(57, 30, 71);
    ASSERT_TRUE(wire);
    EXPECT_EQ(*wire, (std::pair{52, 55}));
    EXPECT_LE(wire->first, previous.second);
    EXPECT_GE(wire->second, previous.first);
}

// Each peak column must be reached on its listed rows and on no other. Right peaks fall every 12
// rows from 22, left peaks every 12 rows from 28.
TEST_F(ShippedSchematic, TheSwingsPeakExactlyAtTheirRows) {
    ASSERT_FALSE(image_->isNull());
    // Starting at opposite edges of 0..71 lets the first row's span replace both values.
    int rightmost = 0;
    int leftmost = 71;
    for (int y = 18; y <= 56; ++y) {
        const auto span = inkSpan(y, 30, 71);
        ASSERT_TRUE(span);
        const bool rightPeak = y == 22 || y == 34 || y == 46;
        const bool leftPeak = y == 28 || y == 40 || y == 52;
        EXPECT_EQ(span->second == 62, rightPeak) << "row " << y;
        EXPECT_EQ(span->first == 45, leftPeak) << "row " << y;
        rightmost = std::max(rightmost, span->second);
        leftmost = std::min(leftmost, span->first);
    }
    EXPECT_EQ(rightmost, 62);
    EXPECT_EQ(leftmost, 45);
}

}  // namespace
