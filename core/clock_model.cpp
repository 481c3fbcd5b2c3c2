/*
 * Computes the PLL frequencies from the oscillator and the registers, checks the bus limit, and
 * maps option-button states to the margin and resistor series.
 */
#include "core/clock_model.h"

namespace core {

ClockFrequencies computeClock(float oscillatorMHz, int refdv, int synr) {
    const int divider = refdv + 1;
    const int multiplier = synr + 1;
    const double oscillator = oscillatorMHz;

    ClockFrequencies clock{};
    // Product before quotient: every display of the bus frequency rests on this order.
    clock.busMHz = (multiplier * oscillator) / divider;
    clock.referenceMHz = oscillator / divider;
    clock.loopDivision = 2 * multiplier;
    // For 16 MHz, REFDV 1 and SYNR 2: divider 2, multiplier 3, bus 48 / 2 = 24 MHz, reference 8
    // MHz, loop division 6, VCO 48 MHz.
    clock.vcoMHz = clock.loopDivision * clock.referenceMHz;
    return clock;
}

bool isOverBusLimit(const ClockFrequencies& clock) {
    return clock.busMHz > static_cast<double>(maxBusMHz);
}

StabilityMargin marginFromStates(int marginLowState, int marginMediumState) {
    if (marginLowState == 0) {
        return StabilityMargin::Low;
    }
    if (marginMediumState == 0) {
        return StabilityMargin::Medium;
    }
    return StabilityMargin::High;
}

ResistorSeries seriesFromState(int seriesE12State) {
    return seriesE12State == 0 ? ResistorSeries::E12 : ResistorSeries::E24;
}

}  // namespace core
