#include "core/gauss_kronrod.h"

#include <gtest/gtest.h>

#include <cmath>

// The adaptive quadrature's answer and its own word on whether every panel agreed.

namespace {

TEST(GaussKronrod, CountsThePanelsThatDidNotAgree) {
    // Smooth: every panel agrees, and the sum is the integral.
    const auto smooth = [](double x) { return std::log(1.0 + x); };
    const core::quadrature::AdaptiveIntegral logIntegral =
        core::quadrature::integrateAdaptive(smooth, 0.0, 1.0, 1.0);
    EXPECT_NEAR(logIntegral.value, 2.0 * std::log(2.0) - 1.0, 1e-15);
    EXPECT_EQ(logIntegral.panelsNotConverged, 0);

    // A jump no panel edge falls on: halving cannot make the panel around it agree.
    const auto step = [](double x) { return x < 1.0 / 3.0 ? 0.0 : 1.0; };
    const core::quadrature::AdaptiveIntegral stepIntegral =
        core::quadrature::integrateAdaptive(step, 0.0, 1.0, 1.0);
    EXPECT_NEAR(stepIntegral.value, 2.0 / 3.0, 1e-9);
    EXPECT_GT(stepIntegral.panelsNotConverged, 0);
}

}  // namespace
