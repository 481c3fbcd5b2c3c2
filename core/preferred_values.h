#pragma once

#include "core/clock_model.h"

// Snapping of ideal component values to purchasable ones: capacitors to the decade 1.0, 2.2, 3.3,
// 4.7 and resistors to the E12 or E24 series. The value is scaled by tens into the series window,
// looked up against the midpoints between neighbours, and scaled back by an exact power of ten
// with a single rounding. Neither function allocates.
//
// Values outside the domain are left unchanged: zero, negative values, infinities and NaN, on
// which the scaling loops could run forever, and any value whose preferred value would not be a
// finite normal double (far below the smallest normal double, where the power of ten overflows or
// the result underflows, or a resistance so large that scaling back overflows). Every call ends
// after at most a few hundred scaling steps.

namespace core {

void roundCapacitor(double& farads);
void roundResistor(double& ohms, ResistorSeries series);

}  // namespace core
