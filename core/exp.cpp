#include "core/exp.h"

#include <cstdint>
#include <limits>

#include "core/double_double.h"
#include "core/exp_exact.h"
#include "core/exp_table.h"
#include "core/float_bits.h"

// x = (128 m + j) ln 2 / 128 + r with |r| <= ln 2 / 256, so e^x = 2^m 2^(j/128) e^r: the table
// gives 2^(j/128), a polynomial e^r, both in double-double. Their product is within 2^-90 of
// e^x relative (the sum of the errors is about 2^-100), and is the result unless that interval
// contains the midpoint between two doubles; then the exact path decides, about once in 2^35.

namespace core {

namespace {

using dd::DoubleDouble;

// Beyond these the result is infinite or rounds to zero: ln(2^1024) = 709.78..., and
// ln(2^-1075) = -745.133...
constexpr double kOverflowArgument = 709.79;
constexpr double kUnderflowArgument = -745.14;
// Below this |x|, e^x lies within half a unit in the last place of 1.
constexpr double kTinyArgument = 0x1p-54;

constexpr double kStepsPerLn2 = 0x1.71547652b82fep+7;  // 128 / ln 2
// ln 2 / 128 in three parts; the first two have 35 significant bits, so that their products with
// any step count (at most 2^18 in magnitude) are exact.
constexpr double kStepHigh = 0x1.62e42fef80000p-8;
constexpr double kStepMiddle = 0x1.1cf79abc80000p-43;
constexpr double kStepLow = 0x1.e3b39803f2f6bp-79;
// Added and taken away again, it rounds a double of magnitude below 2^51 to an integer.
constexpr double kIntegerShifter = 0x1.8p52;

constexpr double kRelativeError = 0x1p-90;

// 1/n! for n = 3, 4 in double-double and n = 5 .. 10 in double: the terms from the fifth on are
// below 2^-49 for |r| <= ln 2 / 256, and the series beyond the tenth below 2^-118.
constexpr DoubleDouble kInverse3Factorial{0x1.5555555555555p-3, 0x1.5555555555555p-57};
constexpr DoubleDouble kInverse4Factorial{0x1.5555555555555p-5, 0x1.5555555555555p-59};
constexpr double kInverse5Factorial = 0x1.1111111111111p-7;
constexpr double kInverse6Factorial = 0x1.6c16c16c16c17p-10;
constexpr double kInverse7Factorial = 0x1.a01a01a01a01ap-13;
constexpr double kInverse8Factorial = 0x1.a01a01a01a01ap-16;
constexpr double kInverse9Factorial = 0x1.71de3a556c734p-19;
constexpr double kInverse10Factorial = 0x1.27e4fb7789f5cp-22;

DoubleDouble expOfReduced(DoubleDouble r) {
    const double h = r.hi;
    const double tail =
        kInverse5Factorial +
        h * (kInverse6Factorial +
             h * (kInverse7Factorial +
                  h * (kInverse8Factorial + h * (kInverse9Factorial + h * kInverse10Factorial))));
    DoubleDouble sum = dd::add(kInverse4Factorial, dd::multiply(r, {tail, 0.0}));
    sum = dd::add(kInverse3Factorial, dd::multiply(r, sum));
    sum = dd::add({0.5, 0.0}, dd::multiply(r, sum));
    sum = dd::add({1.0, 0.0}, dd::multiply(r, sum));
    return dd::add({1.0, 0.0}, dd::multiply(r, sum));
}

// Whether y.hi is the nearest double to every value within `tolerance` of y.hi + y.lo: no
// midpoint between y.hi and a neighbour lies that close. Below a power of two the neighbour is
// half as far.
bool decidesRounding(DoubleDouble y, double tolerance) {
    const auto bits = bitsOfDouble(y.hi);
    const int biased = static_cast<int>(bits >> 52);
    const double halfUnit = powerOfTwo(biased - 1023 - 53);
    const bool belowPowerOfTwo = (bits << 12) == 0 && y.lo < 0;
    const double halfGap = belowPowerOfTwo ? halfUnit * 0.5 : halfUnit;
    const double magnitude = y.lo < 0 ? -y.lo : y.lo;
    return halfGap - magnitude > tolerance;
}

}  // namespace

double exp(double x) {
    if (x != x) {
        return x + x;
    }
    if (x > kOverflowArgument) {
        return std::numeric_limits<double>::infinity();
    }
    if (x < kUnderflowArgument) {
        return 0.0;
    }
    if (x < kTinyArgument && x > -kTinyArgument) {
        return 1.0;
    }

    const double steps = (x * kStepsPerLn2 + kIntegerShifter) - kIntegerShifter;
    const int k = static_cast<int>(steps);
    // x - steps * kStepHigh is exact: the two lie within a factor of two of each other.
    const DoubleDouble reducedSum = dd::twoSum(x - steps * kStepHigh, -(steps * kStepMiddle));
    const DoubleDouble r = dd::fastTwoSum(reducedSum.hi, reducedSum.lo - steps * kStepLow);
    const DoubleDouble y =
        dd::multiply(kExp2Steps[static_cast<unsigned>(k) & 127u], expOfReduced(r));
    const int m = k >> 7;  // floor(k / 128)

    // y lies in [0.99, 2]; from 2^-1021 up the result is normal.
    if (m >= -1021) {
        return decidesRounding(y, y.hi * kRelativeError) ? scaledByPowerOfTwo(y.hi, m)
                                                         : exactExp(x);
    }
    // Subnormal results are rounded to the integer multiple of 2^-1074 nearest to y 2^(m + 1074).
    const double unitScale = powerOfTwo(m + 1074);
    const DoubleDouble units{y.hi * unitScale, y.lo * unitScale};
    if (units.hi >= 0x1p52) {
        return decidesRounding(y, y.hi * kRelativeError) ? scaledByPowerOfTwo(y.hi, m)
                                                         : exactExp(x);
    }
    double nearest = (units.hi + 0x1p52) - 0x1p52;
    const double excess = (units.hi - nearest) + units.lo;
    const double distanceToMidpoint = (excess < 0 ? -excess : excess) - 0.5;
    const double tolerance = units.hi * kRelativeError + 0x1p-60;
    if (distanceToMidpoint <= tolerance && distanceToMidpoint >= -tolerance) {
        return exactExp(x);
    }
    if (distanceToMidpoint > 0) {
        nearest += excess > 0 ? 1.0 : -1.0;
    }
    return nearest * std::numeric_limits<double>::denorm_min();
}

}  // namespace core
