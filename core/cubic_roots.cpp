#include "core/cubic_roots.h"

#include <algorithm>
#include <cmath>

#include "core/bracketed_root.h"

namespace core {

namespace {

struct RealRoots {
    double lower;
    double upper;
    int count;
};

// a·x² + b·x + c = 0 without cancellation between -b and the square root; a may be zero.
RealRoots quadraticRoots(double a, double b, double c) {
    if (a == 0.0) {
        if (b == 0.0) {
            return {0.0, 0.0, 0};
        }
        return {-c / b, -c / b, 1};
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (!(discriminant >= 0.0)) {
        return {0.0, 0.0, 0};
    }
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    if (q == 0.0) {
        return {0.0, 0.0, 2};
    }
    const double first = q / a;
    const double second = c / q;
    return {std::min(first, second), std::max(first, second), 2};
}

int degreeOf(const Cubic& p) {
    if (p.c3 != 0.0) {
        return 3;
    }
    if (p.c2 != 0.0) {
        return 2;
    }
    return p.c1 != 0.0 ? 1 : 0;
}

// A point beyond every positive root of p, whose leading coefficient is positive: twice the
// largest |c_i / c_n|^(1/(n-i)) over the negative coefficients, or, for a cubic with c2 > 0, the
// larger root of c2·x² + c1·x + c0, which is tight when c3 is small.
double boundBeyondPositiveRoots(const Cubic& p) {
    const int degree = degreeOf(p);
    const std::array<double, 4> c{p.c0, p.c1, p.c2, p.c3};
    const double leading = c[static_cast<std::size_t>(degree)];
    double bound = 0.0;
    for (int order = 1; order <= degree; ++order) {
        const double coefficient = c[static_cast<std::size_t>(degree - order)];
        const double ratio = -coefficient / leading;
        // Only a ratio above (bound / 2)^order raises the bound, so the root is taken only then.
        const double half = bound / 2.0;
        const double power = order == 1 ? half : (order == 2 ? half * half : half * half * half);
        if (coefficient < 0.0 && ratio > power) {
            bound = 2.0 * (order == 1 ? ratio : (order == 2 ? std::sqrt(ratio) : std::cbrt(ratio)));
        }
    }
    if (degree == 3 && p.c2 > 0.0) {
        const RealRoots quadratic = quadraticRoots(p.c2, p.c1, p.c0);
        if (quadratic.count > 0) {
            bound = std::min(bound, std::max(quadratic.upper, 0.0));
        }
    }
    return bound;
}

}  // namespace

PositiveRoots positiveRoots(const Cubic& cubic) {
    PositiveRoots result{{0.0, 0.0, 0.0}, 0};
    const int degree = degreeOf(cubic);
    if (degree == 0) {
        return result;
    }
    const double leading = degree == 3 ? cubic.c3 : (degree == 2 ? cubic.c2 : cubic.c1);
    const Cubic p = leading > 0.0 ? cubic : Cubic{-cubic.c3, -cubic.c2, -cubic.c1, -cubic.c0};
    const auto valueAndSlope = [&p](double x) { return ValueAndSlope{p(x), p.slope(x)}; };

    const auto searchSegment = [&](double left, double right, double atLeft, double atRight,
                                   double guess) {
        if ((atLeft < 0.0 && atRight > 0.0) || (atLeft > 0.0 && atRight < 0.0)) {
            result.roots[static_cast<std::size_t>(result.count++)] =
                solveBracketed(valueAndSlope, left, right, atLeft, atRight, guess);
        } else if (atRight == 0.0) {
            result.roots[static_cast<std::size_t>(result.count++)] = right;
        }
    };

    // Just right of zero, p has the sign of its lowest non-zero coefficient.
    double left = 0.0;
    double atLeft = p.c0 != 0.0 ? p.c0 : (p.c1 != 0.0 ? p.c1 : (p.c2 != 0.0 ? p.c2 : p.c3));
    // Between the critical points p is monotone, so each piece holds at most one root.
    const RealRoots critical = quadraticRoots(3.0 * p.c3, 2.0 * p.c2, p.c1);
    for (int i = 0; i < critical.count; ++i) {
        const double x = i == 0 ? critical.lower : critical.upper;
        if (x > left) {
            const double atX = p(x);
            searchSegment(left, x, atLeft, atX, std::nan(""));
            left = x;
            atLeft = atX;
        }
    }
    if (atLeft < 0.0) {
        double right = std::max(boundBeyondPositiveRoots(p), 1e-300);
        // Twice the last critical point is often closer to the root than the bound, and where it
        // is not a bound it narrows the bracket from the left.
        if (left > 0.0 && 2.0 * left < right) {
            const double atTwice = p(2.0 * left);
            if (atTwice > 0.0) {
                right = 2.0 * left;
            } else {
                left = 2.0 * left;
                atLeft = atTwice;
            }
        }
        double atRight = p(right);
        // Rounding may leave p at a tight bound on the wrong side of zero.
        for (int doubling = 0; doubling < 2100 && !(atRight > 0.0); ++doubling) {
            right *= 2.0;
            atRight = p(right);
        }
        // Beyond the last critical point p is convex, so Newton's method from the right end
        // approaches the root from above.
        searchSegment(left, right, atLeft, atRight, right - atRight / p.slope(right));
    }
    return result;
}

}  // namespace core
