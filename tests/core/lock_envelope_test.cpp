#include "core/lock_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The envelope of a long run keeps every swing: each stretch's lowest and highest value, with
// the first and the last period, in order.
TEST(LockEnvelope, KeepsTheExtremesOfEachStretchInOrder) {
    std::vector<core::LockSample> trajectory(100'000);
    for (std::size_t k = 0; k < trajectory.size(); ++k) {
        const double zigzag = k % 2 == 0 ? 1.0 : -1.0;
        trajectory[k] = {static_cast<double>(k),
                         0.0,
                         0.0,
                         48.0 + zigzag * 1e4 / static_cast<double>(k + 1),
                         0.0,
                         core::LockMode::Tracking};
    }
    const std::vector<core::LockSample> envelope = core::lockEnvelope(trajectory, 1000);
    ASSERT_LE(envelope.size(), 2002U);
    EXPECT_EQ(envelope.front().seconds, 0.0);
    EXPECT_EQ(envelope.back().seconds, 99'999.0);
    EXPECT_TRUE(std::is_sorted(envelope.begin(), envelope.end(),
                               [](const auto& a, const auto& b) { return a.seconds < b.seconds; }));
    // Periods 1 and 2 hold the lowest and highest of all after the start.
    EXPECT_EQ(envelope[1].averageVcoMHz, 48.0 - 5e3);
    EXPECT_EQ(envelope[2].averageVcoMHz, 48.0 + 1e4 / 3.0);

    const std::vector<core::LockSample> shortRun(trajectory.begin(), trajectory.begin() + 2000);
    EXPECT_EQ(core::lockEnvelope(shortRun, 1000).size(), 2000U);
}

}  // namespace
