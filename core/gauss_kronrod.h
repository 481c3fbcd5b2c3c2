#pragma once

#include <array>
#include <cmath>
#include <cstddef>

// Adaptive Gauss–Kronrod quadrature for smooth (analytic) integrands, without allocation.
//
// Each panel is summed by the 15-point Kronrod rule and the 7-point Gauss rule embedded in it.
// A panel is accepted when the two sums differ by at most kPanelAgreement·(|K| + width·floor),
// else it is halved. The difference K − G is an estimate of the error, not a bound: it stands
// for the Gauss sum's error, whose size for an integrand analytic in a Bernstein ellipse of
// parameter ρ around the panel is of the order ρ^(−14); the Kronrod sum is exact to degree 22
// and errs by the order of ρ^(−23), so an agreement of 1e-9 suggests that the accepted Kronrod
// sum is within about (1e-9)^(23/14) ≈ 2e-15 of the panel's integral (relative to
// |K| + width·floor). An integrand that fools both rules alike can agree and still be wrong;
// the lock simulation's integrands are smooth between the kinks it splits at, where this holds.
// The floor, an absolute level of the integrand, keeps a panel whose integral is nearly zero
// from being halved for digits nobody reads. The work is capped at kMaxPanels panels and
// kMaxDepth halvings; past either a panel's sum is taken as it is, and counted as one that did
// not reach the agreement.

namespace core::quadrature {

inline constexpr double kPanelAgreement = 1e-9;
inline constexpr int kMaxPanels = 1024;
inline constexpr int kMaxDepth = 48;

struct KronrodSums {
    double kronrod;
    double gauss;
};

struct AdaptiveIntegral {
    double value;
    // The panels taken at the work cap without the agreement: their share of value is only as
    // good as one Kronrod sum over them.
    int panelsNotConverged;
};

// The abscissae and weights on [−1, 1]; index 0 is the centre, the odd indices are Gauss nodes.
inline constexpr std::array<double, 8> kKronrodNodes = {
    0.0,
    2.07784955007898467600689403773244913e-01,
    4.05845151377397166906606412076961463e-01,
    5.86087235467691130294144838258729598e-01,
    7.41531185599394439863864773280788407e-01,
    8.64864423359769072789712788640926201e-01,
    9.49107912342758524526189684047851262e-01,
    9.91455371120812639206854697526328517e-01,
};
inline constexpr std::array<double, 8> kKronrodWeights = {
    2.09482141084727828012999174891714264e-01, 2.04432940075298892414161999234649085e-01,
    1.90350578064785409913256402421013683e-01, 1.69004726639267902826583426598550284e-01,
    1.40653259715525918745189590510237920e-01, 1.04790010322250183839876322541518017e-01,
    6.30920926299785532907006631892042867e-02, 2.29353220105292249637320080589695920e-02,
};
// The Gauss weights of the centre and of the nodes 2, 4 and 6 above.
inline constexpr std::array<double, 4> kGaussWeights = {
    4.17959183673469387755102040816326531e-01,
    3.81830050505118944950369775488975134e-01,
    2.79705391489276667901467771423779582e-01,
    1.29484966168869693270611432679082018e-01,
};

template <class Integrand>
KronrodSums gaussKronrod15(const Integrand& f, double a, double b) {
    const double centre = a + (b - a) / 2.0;
    const double half = (b - a) / 2.0;
    const double atCentre = f(centre);
    double kronrod = kKronrodWeights[0] * atCentre;
    double gauss = kGaussWeights[0] * atCentre;
    for (std::size_t i = 1; i < kKronrodNodes.size(); ++i) {
        const double offset = half * kKronrodNodes[i];
        const double pair = f(centre - offset) + f(centre + offset);
        kronrod += kKronrodWeights[i] * pair;
        if (i % 2 == 0) {
            gauss += kGaussWeights[i / 2] * pair;
        }
    }
    return {kronrod * half, gauss * half};
}

// The integral of f over [a, b], a ≤ b; `floor` is the integrand's level below which its
// digits do not matter (see above).
template <class Integrand>
AdaptiveIntegral integrateAdaptive(const Integrand& f, double a, double b, double floor) {
    struct Panel {
        double from;
        double to;
        int depth;
    };
    std::array<Panel, kMaxDepth + 2> pending{};
    std::size_t count = 0;
    pending[count++] = {a, b, 0};
    double total = 0.0;
    int panels = 0;
    int notConverged = 0;
    while (count > 0) {
        const Panel panel = pending[--count];
        const KronrodSums sums = gaussKronrod15(f, panel.from, panel.to);
        ++panels;
        const double width = panel.to - panel.from;
        const double middle = panel.from + width / 2.0;
        const bool agrees = std::abs(sums.kronrod - sums.gauss) <=
                            kPanelAgreement * (std::abs(sums.kronrod) + width * floor);
        const bool splittable = panel.depth < kMaxDepth &&
                                panels + 2 * static_cast<int>(count) < kMaxPanels &&
                                middle > panel.from && middle < panel.to;
        if (agrees || !splittable) {
            total += sums.kronrod;
            notConverged += agrees ? 0 : 1;
            continue;
        }
        // The right half first, so that the left one is summed next: the panels are added from
        // left to right, the same order on every platform.
        pending[count++] = {middle, panel.to, panel.depth + 1};
        pending[count++] = {panel.from, middle, panel.depth + 1};
    }
    return {total, notConverged};
}

}  // namespace core::quadrature
