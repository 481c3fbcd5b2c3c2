#include "core/dilogarithm.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace core {

namespace {

constexpr double kPiSquaredOverSix = std::numbers::pi * std::numbers::pi / 6.0;

// B_2k / (2k + 1)!, k = 1 … 9: with t = −ln(1 − x), Li2(x) = t − t²/4 + Σ B_2k·t^(2k+1) / (2k+1)!
// converges like (t / 2π)^2k, so for |x| ≤ 1/2 (|t| ≤ ln 2) nine terms leave less than 1e-18 of
// the sum, where the plain series Σ x^k / k² would take fifty.
constexpr std::array<double, 9> kBernoulliTerms = {
    1.0 / 36.0,
    -1.0 / 3600.0,
    1.0 / 211680.0,
    -1.0 / 10886400.0,
    1.0 / 526901760.0,
    -691.0 / 16999766784000.0,
    1.0 / 1120863744000.0,
    -3617.0 / 181400588328960000.0,
    43867.0 / 97072790126247936000.0,
};

// |x| ≤ 1/2.
double centralDilogarithm(double x) {
    const double t = -std::log1p(-x);
    const double t2 = t * t;
    double sum = 0.0;
    for (auto term = kBernoulliTerms.rbegin(); term != kBernoulliTerms.rend(); ++term) {
        sum = sum * t2 + *term;
    }
    return t - t2 / 4.0 + t * t2 * sum;
}

}  // namespace

double dilogarithm(double x) {
    if (!(x <= 1.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 1.0) {
        return kPiSquaredOverSix;
    }
    if (x > 0.5) {
        // Euler's reflection; 1 − x is exact here.
        return kPiSquaredOverSix - std::log(x) * std::log1p(-x) - centralDilogarithm(1.0 - x);
    }
    if (x >= -0.5) {
        return centralDilogarithm(x);
    }
    if (x >= -1.0) {
        // Landen's identity takes [−1, −1/2) to (1/3, 1/2].
        const double log = std::log1p(-x);
        return -centralDilogarithm(x / (x - 1.0)) - log * log / 2.0;
    }
    // The inversion takes x < −1 to (−1, 0).
    const double log = std::log(-x);
    return -kPiSquaredOverSix - log * log / 2.0 - dilogarithm(1.0 / x);
}

}  // namespace core
