/*
 * Checks iconOrigin, which centres an icon by halving the spare width and height plus one with
 * integer division. Odd remainders therefore round up and negative results truncate toward zero;
 * for example, 100 × 50 with a 16-pixel icon gives (85 / 2, 35 / 2) = (42, 17).
 */
#include <gtest/gtest.h>

#include "ui/calculator/icon_origin.h"

namespace {

struct OriginCase {
    int clientWidth, clientHeight, iconWidth, iconHeight;
    QPoint origin;
};

TEST(IconOriginTest, CentresTheIconRoundingHalvesUpAndNegativesTowardZero) {
    const OriginCase cases[] = {
        {36, 36, 32, 32, {2, 2}},  // (36 - 32 + 1) / 2
        {37, 35, 32, 32, {3, 2}},      {32, 32, 32, 32, {0, 0}},
        {100, 50, 16, 16, {42, 17}},   {30, 31, 32, 32, {0, 0}},  // -1 / 2 truncates to 0, not -1
        {0, 0, 32, 32, {-15, -15}},                               // -31 / 2
        {-4, -10, 32, 32, {-17, -20}},                            // -35 / 2, -41 / 2
    };
    for (const OriginCase& c : cases) {
        EXPECT_EQ(iconOrigin(c.clientWidth, c.clientHeight, c.iconWidth, c.iconHeight), c.origin)
            << c.clientWidth << " x " << c.clientHeight;
    }
}

}  // namespace
