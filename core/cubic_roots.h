#pragma once

#include <array>

// Real roots of the cubics that the loop's crossings and poles reduce to.

namespace core {

// c3·x³ + c2·x² + c1·x + c0, any coefficient possibly zero.
struct Cubic {
    double c3;
    double c2;
    double c1;
    double c0;

    double operator()(double x) const { return ((c3 * x + c2) * x + c1) * x + c0; }
    double slope(double x) const { return (3.0 * c3 * x + 2.0 * c2) * x + c1; }
};

struct PositiveRoots {
    std::array<double, 3> roots;  // ascending; only the first `count` are set
    int count;
};

// The positive roots at which the cubic changes sign (a double root where it only touches zero
// counts when it lands on zero exactly), each to full precision.
PositiveRoots positiveRoots(const Cubic& cubic);

}  // namespace core
