#include "core/lock_envelope.h"

#include <algorithm>
#include <cstddef>

namespace core {

std::vector<LockSample> lockEnvelope(const std::vector<LockSample>& trajectory,
                                     std::size_t buckets) {
    const std::size_t count = trajectory.size();
    if (count <= 2 * buckets) {
        return trajectory;
    }
    std::vector<LockSample> envelope;
    envelope.reserve(2 * buckets + 2);
    envelope.push_back(trajectory.front());
    const auto byFrequency = [](const LockSample& a, const LockSample& b) {
        return a.averageVcoMHz < b.averageVcoMHz;
    };
    const auto inner = trajectory.begin() + 1;
    const std::size_t innerCount = count - 2;
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        const auto first = inner + static_cast<std::ptrdiff_t>(bucket * innerCount / buckets);
        const auto last = inner + static_cast<std::ptrdiff_t>((bucket + 1) * innerCount / buckets);
        const auto [lowest, highest] = std::minmax_element(first, last, byFrequency);
        envelope.push_back(*std::min(lowest, highest));
        if (lowest != highest) {
            envelope.push_back(*std::max(lowest, highest));
        }
    }
    envelope.push_back(trajectory.back());
    return envelope;
}

}  // namespace core
