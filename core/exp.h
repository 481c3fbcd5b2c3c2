#pragma once

// The exponential, correctly rounded to nearest (ties to even) for every double, so that every
// platform computes the same bits where the C libraries' exp differ in the last one.

namespace core {

// e^x rounded once to the nearest double: NaN for NaN, +inf for +inf and for results beyond the
// largest double, +0 for -inf and for results below half the smallest subnormal, exactly 1 for
// x = 0. Thread-safe, allocation-free.
double exp(double x);

}  // namespace core
