/*
 * Checks how dialog fonts are chosen and how dialog units map to pixels. The classic face is
 * swapped for a condensed substitute, which keeps base units at 6 x 13; other faces are used as
 * given. mapDialogRect scales x and width by base width / 4 and y and height by base height / 8,
 * with halves rounded away from zero.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/dialog_units.h"

namespace {

TEST(DialogFont, SubstituteForTheClassicFaceHasItsBaseUnits) {
    // At 8 points the classic face is replaced by DejaVu Sans Condensed.
    const QFont font = platform::dialogFont("MS Sans Serif", 8);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans Condensed"));
    EXPECT_EQ(platform::dialogBaseUnits(font), QSize(6, 13));
}

TEST(DialogFont, OtherFacesAreTakenAsTheyAre) {
    const QFont font = platform::dialogFont("DejaVu Sans", 8);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    // The wider face gives wider units: the substitute is what keeps the classic layout.
    EXPECT_EQ(platform::dialogBaseUnits(font), QSize(7, 13));
}

struct MapCase {
    QRect dialogUnits;
    QSize base;
    QRect pixels;
};

class MapDialogRect : public ::testing::TestWithParam<MapCase> {};

// Each case gives a rectangle in dialog units, the base units and the expected pixels.
TEST_P(MapDialogRect, ScalesEachSideAndRoundsHalvesAwayFromZero) {
    const MapCase& c = GetParam();
    EXPECT_EQ(platform::mapDialogRect(c.dialogUnits, c.base), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapDialogRect,
    ::testing::Values(
        // 29 * 6 / 4 = 43.5, 20 * 13 / 8 = 32.5, 65 * 6 / 4 = 97.5, 8 * 13 / 8 = 13
        MapCase{QRect(29, 20, 65, 8), QSize(6, 13), QRect(44, 33, 98, 13)},
        // 252 x 286 units: 378 x 464.75
        MapCase{QRect(0, 0, 252, 286), QSize(6, 13), QRect(0, 0, 378, 465)},
        // 1 * 6 / 4 = 1.5 up, 3 * 13 / 8 = 4.875 up, 2 * 13 / 8 = 3.25 down
        MapCase{QRect(1, 3, 2, 2), QSize(6, 13), QRect(2, 5, 3, 3)},
        // negative halves go away from zero: -1.5 and -6.5
        MapCase{QRect(-1, -4, 0, 0), QSize(6, 13), QRect(-2, -7, 0, 0)},
        // 2 * 7 / 4 = 3.5
        MapCase{QRect(2, 8, 4, 16), QSize(7, 13), QRect(4, 13, 7, 26)}));

}  // namespace
