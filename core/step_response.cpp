#include "core/step_response.h"

#include <algorithm>
#include <cmath>

#include "core/cubic_roots.h"

namespace core {

namespace {

// Poles within a tenth of their mean's distance from zero count as nearly triple: outside that the
// sum of modes loses at most three or four digits, inside it the Taylor series needs few terms.
constexpr double kNearlyTripleSpread = 0.1;

StepModes nearlyTripleModes(double alpha, double beta, double g1, double g0) {
    StepModes modes{};
    modes.layout = PoleLayout::NearlyTriple;
    modes.mean = -1.0 / (3.0 * beta);
    const double unit = -modes.mean;
    modes.g1 = g1 / (unit * unit);
    modes.g0 = g0 / (unit * unit * unit);
    modes.d2 = (alpha / beta) / (unit * unit) - 1.0;
    // No root of λ³ + g1·λ + g0 lies farther from 0 than this.
    modes.spread =
        2.0 * std::max(std::sqrt(std::abs(modes.g1)), std::cbrt(std::abs(modes.g0) / 2.0));
    return modes;
}

// The real root of β·z³ − z² + α·z − 1 (z = −p) at which the polynomial is steepest, that is the
// pole farthest from the other two.
double isolatedRealPole(double alpha, double beta) {
    const Cubic negated{beta, -1.0, alpha, -1.0};
    const PositiveRoots real = positiveRoots(negated);
    double z = real.roots[0];
    for (int i = 1; i < real.count; ++i) {
        const double candidate = real.roots[static_cast<std::size_t>(i)];
        if (std::abs(negated.slope(candidate)) > std::abs(negated.slope(z))) {
            z = candidate;
        }
    }
    return real.count > 0 ? -z : std::nan("");
}

}  // namespace

StepModes stepModes(double alpha, double beta) {
    // About the mean c = −1 / (3β) the pole polynomial / β is λ³ + g1·λ + g0.
    const double g1 = (alpha - 1.0 / (3.0 * beta)) / beta;
    const double g0 = (2.0 / (27.0 * beta * beta) - alpha / (3.0 * beta) + 1.0) / beta;
    // The poles lie within kNearlyTripleSpread·|c| of c when 2·max(√|g1|, ∛(|g0| / 2)), a bound
    // on the roots of λ³ + g1·λ + g0, does; compared squared and cubed to save the roots.
    const double halfSpread = kNearlyTripleSpread / (6.0 * beta);
    if (std::abs(g1) <= halfSpread * halfSpread &&
        std::abs(g0) / 2.0 <= halfSpread * halfSpread * halfSpread) {
        return nearlyTripleModes(alpha, beta, g1, g0);
    }

    StepModes modes{};
    const double p1 = isolatedRealPole(alpha, beta);
    const double z1 = -p1;
    // β·p² + e1·p + e0 holds the other two poles. e0 = 1 / z1 from the product of all three; e1
    // from their sum or from the sum of their pairwise products, whichever cancels less.
    const double fromSum = 1.0 - beta * z1;
    const double fromPairs = (alpha - 1.0 / z1) / z1;
    const double e1 =
        std::abs(fromSum) / (1.0 + beta * z1) >= std::abs(alpha - 1.0 / z1) / (alpha + 1.0 / z1)
            ? fromSum
            : fromPairs;
    const double s = -e1 / (2.0 * beta);
    const double product = 1.0 / (beta * z1);
    const double q = product - s * s;
    modes.layout = q > 0.0 ? PoleLayout::RealAndComplexPair : PoleLayout::ThreeReal;
    modes.p1 = p1;
    modes.s = s;
    modes.q = q;
    modes.root = std::sqrt(std::abs(q));
    // A is the residue at p1; B and K follow from y(0) = 0 and y'(0) = 0.
    const double distanceProduct =
        q > 0.0 ? (p1 - s) * (p1 - s) + q : (p1 - s - modes.root) * (p1 - s + modes.root);
    modes.a = ((alpha - 1.0 / z1) / beta) / distanceProduct;
    modes.b = -1.0 - modes.a;
    modes.k = s + modes.a * (s - p1);
    modes.b1 = s * modes.b + modes.k;
    modes.k1 = s * modes.k - q * modes.b;
    modes.b2 = s * modes.b1 + modes.k1;
    modes.k2 = s * modes.k1 - q * modes.b1;
    return modes;
}

StepSample sampleStep(const StepModes& modes, double tau) {
    if (modes.layout == PoleLayout::NearlyTriple) {
        const double unit = -modes.mean;
        const double x = unit * tau;
        if (x > 600.0 || modes.spread * x > 30.0) {
            return {0.0, 0.0, 0.0};  // e^(−x) has taken y − 1 below 1e-200
        }
        // v, v' and v'' from the Taylor coefficients v⁽ⁿ⁾(0) = dn, d(n+1), d(n+2).
        double dn = -1.0;
        double dn1 = -1.0;
        double dn2 = modes.d2;
        double power = 1.0;  // xⁿ / n!
        double v = 0.0;
        double v1 = 0.0;
        double v2 = 0.0;
        double magnitude = 0.0;
        for (int n = 0; n < 200; ++n) {
            v += dn * power;
            v1 += dn1 * power;
            v2 += dn2 * power;
            const double contribution = (std::abs(dn) + std::abs(dn1) + std::abs(dn2)) * power;
            magnitude += contribution;
            if (n >= 3 && n > 2.0 * modes.spread * x && contribution <= 0x1p-56 * magnitude) {
                break;
            }
            const double next = -modes.g1 * dn1 - modes.g0 * dn;
            dn = dn1;
            dn1 = dn2;
            dn2 = next;
            power *= x / (n + 1);
        }
        const double decay = std::exp(-x);
        return {decay * v, unit * decay * (v1 - v), unit * unit * decay * (v2 - 2.0 * v1 + v)};
    }

    const double real = std::exp(modes.p1 * tau);
    double pairCos = 0.0;  // e^(sτ)·cos ωτ, or e^(sτ)·cosh wτ
    double pairSin = 0.0;  // e^(sτ)·sin(ωτ) / ω, or e^(sτ)·sinh(wτ) / w
    if (modes.layout == PoleLayout::RealAndComplexPair) {
        const double decay = std::exp(modes.s * tau);
        pairCos = decay * std::cos(modes.root * tau);
        pairSin = decay * std::sin(modes.root * tau) / modes.root;
    } else if (modes.root == 0.0) {
        pairCos = std::exp(modes.s * tau);
        pairSin = pairCos * tau;
    } else {
        // Written with the slower exponential and expm1 so that a close pair does not cancel.
        const double slower = std::exp((modes.s + modes.root) * tau);
        const double rest = std::expm1(-2.0 * modes.root * tau);
        pairCos = slower * (1.0 + rest / 2.0);
        pairSin = -slower * rest / (2.0 * modes.root);
    }
    return {modes.a * real + modes.b * pairCos + modes.k * pairSin,
            modes.a * modes.p1 * real + modes.b1 * pairCos + modes.k1 * pairSin,
            modes.a * modes.p1 * modes.p1 * real + modes.b2 * pairCos + modes.k2 * pairSin};
}

}  // namespace core
