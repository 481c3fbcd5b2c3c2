#pragma once

// Unevaluated sums hi + lo of two doubles, about 106 bits, from plain double operations only:
// products are split by Veltkamp's method and multiplied by Dekker's, so the results do not
// depend on whether the hardware fuses a multiply and an add.

namespace core::dd {

struct DoubleDouble {
    double hi;
    double lo;
};

// a + b exactly, for any a and b.
inline DoubleDouble twoSum(double a, double b) {
    const double sum = a + b;
    const double bPart = sum - a;
    const double aPart = sum - bPart;
    return {sum, (a - aPart) + (b - bPart)};
}

// a + b exactly, when |a| >= |b| or a is zero.
inline DoubleDouble fastTwoSum(double a, double b) {
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// a as the sum of two halves of at most 26 significant bits each, whose products are exact.
inline DoubleDouble split(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double scaled = kSplitter * a;
    const double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

// a * b exactly, barring overflow and underflow.
inline DoubleDouble twoProduct(double a, double b) {
    const double product = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    const double error =
        (((as.hi * bs.hi - product) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
    return {product, error};
}

// a * b to about 2^-104 relative, normalised.
inline DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble product = twoProduct(a.hi, b.hi);
    return fastTwoSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a + b to about 2^-104 relative when the two do not nearly cancel, normalised.
inline DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble sum = twoSum(a.hi, b.hi);
    return fastTwoSum(sum.hi, sum.lo + (a.lo + b.lo));
}

}  // namespace core::dd
