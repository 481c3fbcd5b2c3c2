#pragma once

#include "core/clock_model.h"

// Synthesis of the passive loop filter (series R and C, parallel Cp = C / 10) between VDDPLL and
// XFC, snapped to preferred values, with the estimated lock time.

namespace core {

// C and R hold the preferred values actually fitted; Cp is always C / 10 and is not stored.
struct FilterDesign {
    double gainProduct;        // VCO gain times tracking current, A/(V*s)
    double capacitanceFarads;  // series capacitor after roundCapacitor
    double resistanceOhms;     // series resistor after roundResistor
    double lockTimeSeconds;    // estimate from the rounded C and R
};

// The loop frequency in reciprocal seconds for a reference frequency in MHz: the reference times
// the margin's single-precision factor, 12500 (Low), 5000 (Medium) or 2000 (High), widened.
double loopFrequency(double referenceMHz, StabilityMargin margin);

// Expects a clock within the bus limit and a positive oscillator frequency; for those the result
// is finite and positive throughout. Does not allocate.
// Its two exponentials are core::exp, whose last bit is the same on every platform.
FilterDesign designFilter(const DesignInputs& inputs, const ClockFrequencies& clock,
                          const DeviceConstants& constants);

// The same design with another exponential: only bench/exp_design_compare calls it, to measure
// what core::exp changes against the C library's exp over every design.
using Exponential = double (*)(double);
FilterDesign designFilterWith(Exponential exponential, const DesignInputs& inputs,
                              const ClockFrequencies& clock, const DeviceConstants& constants);

// The lock-time estimate for a fitted C and R: the time the acquisition current takes to charge
// C from 2.5 V to the target's control voltage (with 10 % to spare), t1, plus the settling time
// the tracking current leaves, t2. The design's own lockTimeSeconds is this for its C and R.
double estimateLockTime(const ClockFrequencies& clock, const DeviceConstants& constants,
                        double capacitanceFarads, double resistanceOhms);
double estimateLockTimeWith(Exponential exponential, const ClockFrequencies& clock,
                            const DeviceConstants& constants, double capacitanceFarads,
                            double resistanceOhms);

}  // namespace core
