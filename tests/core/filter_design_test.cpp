#include "core/filter_design.h"

#include <gtest/gtest.h>

namespace {

using core::ResistorSeries;
using core::StabilityMargin;

core::FilterDesign design(float oscillatorMHz, int refdv, int synr, StabilityMargin margin,
                          ResistorSeries series) {
    const core::DesignInputs inputs{oscillatorMHz, refdv, synr, margin, series};
    return core::designFilter(inputs, core::computeClock(oscillatorMHz, refdv, synr),
                              core::DeviceConstants{});
}

// C and R are the doubles the preferred-value scaling produces (2.2 / 10^9 is not the double
// nearest to 2.2e-9); the lock times are the exact doubles of the documented order of operations,
// and each also agrees with its six-digit published figure.
struct DesignCase {
    float oscillatorMHz;
    int refdv;
    int synr;
    StabilityMargin margin;
    ResistorSeries series;
    double capacitance;
    double resistance;
    double lockTime;
    double publishedLockTime;
};

TEST(DesignFilter, MatchesTheDesignTable) {
    const DesignCase cases[] = {
        {8.0f, 0, 2, StabilityMargin::Low, ResistorSeries::E24, 4.7e-10, 12000.0,
         7.483075656450553e-05, 7.48308e-5},
        {8.0f, 0, 2, StabilityMargin::Medium, ResistorSeries::E24, 2.2000000000000003e-09, 5100.0,
         0.00019847162647215356, 1.98472e-4},
        {8.0f, 0, 2, StabilityMargin::Medium, ResistorSeries::E12, 2.2000000000000003e-09, 5600.0,
         0.00020947162647215356, 2.09472e-4},
        {8.0f, 0, 2, StabilityMargin::High, ResistorSeries::E24, 2.2000000000000002e-08, 1600.0,
         0.0012147162647215353, 1.21472e-3},
        {12.5f, 1, 3, StabilityMargin::Medium, ResistorSeries::E24, 3.2999999999999998e-09, 5100.0,
         0.0002998124562957246, 2.99812e-4},
        {6.25f, 15, 63, StabilityMargin::Medium, ResistorSeries::E24, 4.7000000000000004e-08,
         5100.0, 0.004270056195726988, 4.27006e-3},
        {0.001f, 0, 0, StabilityMargin::High, ResistorSeries::E24, 2.2, 0.12, 42614.606044862245,
         42615.0},
    };
    for (const DesignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oscillatorMHz << " MHz, REFDV " << c.refdv << ", SYNR "
                                        << c.synr << ", margin " << static_cast<int>(c.margin)
                                        << ", series " << static_cast<int>(c.series));
        const core::FilterDesign d = design(c.oscillatorMHz, c.refdv, c.synr, c.margin, c.series);
        EXPECT_EQ(d.capacitanceFarads, c.capacitance);
        EXPECT_EQ(d.resistanceOhms, c.resistance);
        EXPECT_EQ(d.lockTimeSeconds, c.lockTime);
        EXPECT_NEAR(d.lockTimeSeconds, c.publishedLockTime, c.publishedLockTime * 1e-5);
    }
}

TEST(DesignFilter, GainProductFollowsTheVcoTuningLaw) {
    // 350 * e^-0.12 at 48 MHz and 350 * e^-0.1 at the 50 MHz the bus limit allows.
    EXPECT_EQ(design(8.0f, 0, 2, StabilityMargin::Medium, ResistorSeries::E24).gainProduct,
              310.42215285100514);
    EXPECT_NEAR(design(8.0f, 0, 2, StabilityMargin::Medium, ResistorSeries::E24).gainProduct,
                310.4221529, 5e-8);
    EXPECT_NEAR(design(12.5f, 1, 3, StabilityMargin::Medium, ResistorSeries::E24).gainProduct,
                316.6930963, 5e-8);
}

// 42.666666666666664 MHz narrows to 42.66666793823242: the gain product must use the double and
// the lock time the narrowed copy. Using the double there as well would give 3.7811332682132685e-4.
TEST(DesignFilter, LockTimeUsesTheNarrowedVcoFrequency) {
    const core::FilterDesign d = design(16.0f, 2, 3, StabilityMargin::Medium, ResistorSeries::E24);
    EXPECT_EQ(d.gainProduct, 294.30004882752274);
    EXPECT_EQ(d.capacitanceFarads, 4.7e-09);
    EXPECT_EQ(d.resistanceOhms, 4300.0);
    EXPECT_EQ(d.lockTimeSeconds, 0.0003781133288520295);
}

TEST(DesignFilter, UsesTheConstantsItIsGiven) {
    const core::DesignInputs inputs{8.0f, 0, 2, StabilityMargin::Medium, ResistorSeries::E24};
    core::DeviceConstants constants;
    constants.trackingMicroAmps = -7.0f;
    const core::FilterDesign d =
        core::designFilter(inputs, core::computeClock(8.0f, 0, 2), constants);
    EXPECT_EQ(d.gainProduct, 2 * 310.42215285100514);
}

}  // namespace
