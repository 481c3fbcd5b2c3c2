/*
 * Sizes the loop filter's series C and R from the device constants, the clock and the stability
 * margin, snaps both to preferred values, and estimates the lock time from the snapped pair.
 * designFilterWith computes the gain product through the exponential it is given, then the loop
 * frequency, then C, then R from the fitted C. It passes the same exponential on to
 * estimateLockTimeWith. designFilter and estimateLockTime are those two with core::exp.
 */
#include "core/filter_design.h"

#include <cmath>

#include "core/exp.h"
#include "core/preferred_values.h"

namespace core {

namespace {

// Turns the reference frequency in MHz into the loop frequency in reciprocal seconds; a smaller
// factor gives a slower loop and a larger phase margin.
float marginFactor(StabilityMargin margin) {
    switch (margin) {
        case StabilityMargin::Low:
            return 12500.0f;
        case StabilityMargin::Medium:
            return 5000.0f;
        case StabilityMargin::High:
            break;
    }
    // Low and Medium return early; High, and any value the switch does not name, reach this
    // return.
    return 2000.0f;
}

}  // namespace

double loopFrequency(double referenceMHz, StabilityMargin margin) {
    // The factors are whole numbers, so widening to double adds no error: 8 MHz at Medium gives 8
    // × 5000 = 40000 per second.
    return referenceMHz * static_cast<double>(marginFactor(margin));
}

FilterDesign designFilter(const DesignInputs& inputs, const ClockFrequencies& clock,
                          const DeviceConstants& constants) {
    return designFilterWith(core::exp, inputs, clock, constants);
}

FilterDesign designFilterWith(Exponential exponential, const DesignInputs& inputs,
                              const ClockFrequencies& clock, const DeviceConstants& constants) {
    const double baseMHz = constants.vcoBaseMHz;
    const double slope = constants.vcoGainMHzPerVolt;
    const double tracking = constants.trackingMicroAmps;
    const int n = clock.loopDivision;

    FilterDesign design{};
    // The exponent is (base − VCO) / slope, the opposite sign of the one the lock-time estimate
    // uses.
    design.gainProduct = exponential((baseMHz - clock.vcoMHz) / slope) * (slope * tracking);
    const double gain = design.gainProduct;

    const double omega = loopFrequency(clock.referenceMHz, inputs.margin);

    // C = 0.082 · gain / (n · ω²), with the int division n widened to double in the first product.
    double capacitance = (gain * 0.082) / ((n * omega) * omega);
    // roundCapacitor replaces the ideal value in place, and the R below reads the replaced one.
    roundCapacitor(capacitance);

    // R follows from the capacitor actually fitted, not from the ideal one.
    double resistance = std::sqrt((n * 3.24) / (gain * capacitance));
    roundResistor(resistance, inputs.series);

    design.capacitanceFarads = capacitance;
    design.resistanceOhms = resistance;
    // Passing the same exponential keeps the design and its lock time computed alike when bench
    // code swaps in another exp.
    design.lockTimeSeconds =
        estimateLockTimeWith(exponential, clock, constants, capacitance, resistance);
    return design;
}

double estimateLockTime(const ClockFrequencies& clock, const DeviceConstants& constants,
                        double capacitanceFarads, double resistanceOhms) {
    return estimateLockTimeWith(core::exp, clock, constants, capacitanceFarads, resistanceOhms);
}

double estimateLockTimeWith(Exponential exponential, const ClockFrequencies& clock,
                            const DeviceConstants& constants, double capacitanceFarads,
                            double resistanceOhms) {
    const double baseMHz = constants.vcoBaseMHz;
    const double slope = constants.vcoGainMHzPerVolt;
    const double acquisition = constants.acquisitionMicroAmps;
    const double tracking = constants.trackingMicroAmps;

    // The estimate has always used the VCO frequency narrowed to single precision.
    const double vcoNarrowed = static_cast<float>(clock.vcoMHz);
    // controlVolts is the exponential of (VCO − base) / slope, taken as the target's control
    // voltage.
    const double controlVolts = exponential((vcoNarrowed - baseMHz) / slope);
    const double chargingSeconds =
        (((2.5 - controlVolts) * capacitanceFarads) * 1.1) / ((-acquisition) * 1e-6);
    const double settlingSeconds =
        (((acquisition - tracking) * resistanceOhms) * capacitanceFarads) / tracking;
    return chargingSeconds + settlingSeconds;
}

}  // namespace core
