#include "core/dilogarithm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Li2 to 25 digits, on each side of every change of formula: the inversion below −1, Landen's
// identity on [−1, −1/2), the central series on [−1/2, 1/2] and the reflection above 1/2.
TEST(Dilogarithm, MatchesReferenceValuesToAFewUlps) {
    struct Case {
        double x;
        double li2;
    };
    const Case cases[] = {
        {-1e10, -266.7398395906681269645582}, {-3.0, -1.939375420766708953077272},
        {-1.0, -0.8224670334241132182362076}, {-0.75, -0.6427612688399788791052904},
        {-0.3, -0.280074333759582904230217},  {0.0, 0.0},
        {0.3, 0.3261295100754760695300357},   {0.5, 0.5822405264650125059026563},
        {0.75, 0.9784693929303061037430667},  {0.999, 1.637022605276117742695799},
        {1.0, 1.644934066848226436472415},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("x = " + std::to_string(c.x));
        EXPECT_NEAR(core::dilogarithm(c.x), c.li2,
                    4.0 * std::numeric_limits<double>::epsilon() * std::abs(c.li2));
    }
    EXPECT_TRUE(std::isnan(core::dilogarithm(1.5)));
    EXPECT_TRUE(std::isnan(core::dilogarithm(std::nan(""))));
}

}  // namespace
