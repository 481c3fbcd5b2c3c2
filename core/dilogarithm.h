#pragma once

// The dilogarithm Li2(x) = −∫0^x ln(1 − t) / t dt for real x ≤ 1, to a few ulps: the closed form
// the VCO's phase takes while the filter's fast time constant dies away (lock_phase.h).

namespace core {

// NaN above 1 and for NaN; −inf at −inf.
double dilogarithm(double x);

}  // namespace core
