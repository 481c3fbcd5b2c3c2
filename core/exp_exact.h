#pragma once

// The slow, exact path of core::exp for the rare arguments whose result lies too close to a
// rounding boundary for the double-double evaluation to decide.

namespace core {

// e^x rounded to nearest from a 288-bit fixed-point evaluation, for finite x with
// 2^-54 < |x| and whose result lies between half the smallest subnormal and twice the largest
// double (beyond, the result is the zero or infinity it rounds to).
double exactExp(double x);

}  // namespace core
