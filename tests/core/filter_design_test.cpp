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
// nearest to 2.2e-9); the gain products and lock times are the exact doubles of the documented
// order of operations, computed independently of this code.
struct DesignCase {
    float oscillatorMHz;
    int refdv;
    int synr;
    StabilityMargin margin;
    ResistorSeries series;
    double gainProduct;
    double capacitance;
    double resistance;
    double lockTime;
};

TEST(DesignFilter, MatchesTheDesignTable) {
    const DesignCase cases[] = {
        {8.0f, 0, 2, StabilityMargin::Low, ResistorSeries::E24, 310.42215285100514, 4.7e-10,
         12000.0, 7.483075656450553e-05},
        {8.0f, 0, 2, StabilityMargin::Medium, ResistorSeries::E24, 310.42215285100514,
         2.2000000000000003e-09, 5100.0, 0.00019847162647215356},
        {8.0f, 0, 2, StabilityMargin::Medium, ResistorSeries::E12, 310.42215285100514,
         2.2000000000000003e-09, 5600.0, 0.00020947162647215356},
        {8.0f, 0, 2, StabilityMargin::High, ResistorSeries::E24, 310.42215285100514,
         2.2000000000000002e-08, 1600.0, 0.0012147162647215353},
        {12.5f, 1, 3, StabilityMargin::Medium, ResistorSeries::E24, 316.69309631258585,
         3.2999999999999998e-09, 5100.0, 0.0002998124562957246},
        {6.25f, 15, 63, StabilityMargin::Medium, ResistorSeries::E24, 316.69309631258585,
         4.7000000000000004e-08, 5100.0, 0.004270056195726988},
        {0.001f, 0, 0, StabilityMargin::High, ResistorSeries::E24, 192.08791435296143, 2.2, 0.12,
         42614.606044862245},
        // VCO 42.666666666666664 narrows to 42.66666793823242: the gain product uses the double,
        // the lock time the narrowed copy (with the double it would be 3.7811332682132685e-4).
        {16.0f, 2, 3, StabilityMargin::Medium, ResistorSeries::E24, 294.30004882752274, 4.7e-09,
         4300.0, 0.0003781133288520295},
        // VCO 46.66666666666667: exp((60 - f) / -100) * 350; the quotient form
        // 350 / exp((f - 60) / -100) gives 306.31066166503166.
        {10.0f, 2, 6, StabilityMargin::Medium, ResistorSeries::E24, 306.3106616650316, 4.7e-09,
         5600.0, 0.00044547529293850925},
        // ((Iacq - Itrk) * R) * C; (Iacq - Itrk) * (R * C) gives 0.000176123107314105.
        {8.0f, 1, 0, StabilityMargin::Low, ResistorSeries::E24, 208.08219178956804,
         3.2999999999999998e-09, 3000.0, 0.00017612310731410498},
        // VCO 47.159997940063484 narrows to 47.15999984741211, twice the bus frequency
        // (47.15999794006348) to 47.159996032714844, which gives 0.0038513038652196116.
        {2.62f, 4, 44, StabilityMargin::Medium, ResistorSeries::E24, 307.82552151914484,
         4.7000000000000004e-08, 4300.0, 0.0038513039234638956},
    };
    for (const DesignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oscillatorMHz << " MHz, REFDV " << c.refdv << ", SYNR "
                                        << c.synr << ", margin " << static_cast<int>(c.margin)
                                        << ", series " << static_cast<int>(c.series));
        const core::FilterDesign d = design(c.oscillatorMHz, c.refdv, c.synr, c.margin, c.series);
        EXPECT_EQ(d.gainProduct, c.gainProduct);
        EXPECT_EQ(d.capacitanceFarads, c.capacitance);
        EXPECT_EQ(d.resistanceOhms, c.resistance);
        EXPECT_EQ(d.lockTimeSeconds, c.lockTime);
    }
}

// The exact doubles above agree with the seven-digit gains and six-digit lock times published for
// these designs.
TEST(DesignFilter, AgreesWithThePublishedFigures) {
    struct Case {
        float oscillatorMHz;
        int refdv;
        int synr;
        StabilityMargin margin;
        ResistorSeries series;
        double gainProduct;
        double lockTime;
    };
    const Case cases[] = {
        {8.0f, 0, 2, StabilityMargin::Low, ResistorSeries::E24, 310.4221529, 7.48308e-5},
        {8.0f, 0, 2, StabilityMargin::Medium, ResistorSeries::E24, 310.4221529, 1.98472e-4},
        {8.0f, 0, 2, StabilityMargin::Medium, ResistorSeries::E12, 310.4221529, 2.09472e-4},
        {8.0f, 0, 2, StabilityMargin::High, ResistorSeries::E24, 310.4221529, 1.21472e-3},
        {12.5f, 1, 3, StabilityMargin::Medium, ResistorSeries::E24, 316.6930963, 2.99812e-4},
        {6.25f, 15, 63, StabilityMargin::Medium, ResistorSeries::E24, 316.6930963, 4.27006e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oscillatorMHz << " MHz, REFDV " << c.refdv << ", SYNR "
                                        << c.synr << ", margin " << static_cast<int>(c.margin)
                                        << ", series " << static_cast<int>(c.series));
        const core::FilterDesign d = design(c.oscillatorMHz, c.refdv, c.synr, c.margin, c.series);
        EXPECT_NEAR(d.gainProduct, c.gainProduct, 5e-8);
        EXPECT_NEAR(d.lockTimeSeconds, c.lockTime, c.lockTime * 1e-5);
    }
}

// References of 1/7 and 1/13 MHz, where the factor's product differs from the same frequency
// computed through hertz (reference * 1e6 / 80, / 200, / 500) or by dividing first.
TEST(LoopFrequency, MultipliesTheReferenceByTheMarginFactor) {
    struct Case {
        double referenceMHz;
        StabilityMargin margin;
        double omega;
    };
    const Case cases[] = {
        {8.0, StabilityMargin::Low, 100000.0},
        {8.0, StabilityMargin::Medium, 40000.0},
        {8.0, StabilityMargin::High, 16000.0},
        {0.14285714285714285, StabilityMargin::Medium, 714.2857142857142},
        {0.14285714285714285, StabilityMargin::High, 285.7142857142857},
        {0.07692307692307693, StabilityMargin::Medium, 384.61538461538464},
        {0.07692307692307693, StabilityMargin::High, 153.84615384615387},
        {0.3333333333333333, StabilityMargin::Low, 4166.666666666666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.referenceMHz << " MHz, margin " << static_cast<int>(c.margin));
        EXPECT_EQ(core::loopFrequency(c.referenceMHz, c.margin), c.omega);
    }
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
