#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/lock_simulation.h"

namespace core {

// The buckets of the window's and the page's Lock plot, so that both draw the same points: two
// thousand points across a plot are more than its width in pixels, and few enough for the
// window's chart to lay out in a few milliseconds (it strokes every segment to find the curve
// under the pointer).
inline constexpr std::size_t kLockPlotBuckets = 1000;

// A run of up to 10 million reference periods cannot go into a plot's series, and a plot a few
// hundred pixels wide could not show them anyway; the window and the page both draw this. The
// envelope keeps the first and the last period and, for each of `buckets` equal runs of periods in
// between, the ones with the lowest and the highest average VCO frequency, in their order: the
// curve drawn through them covers every swing the full trajectory makes. A trajectory of at most 2
// × buckets periods is kept whole.
std::vector<LockSample> lockEnvelope(const std::vector<LockSample>& trajectory,
                                     std::size_t buckets);

// The same envelope taken one period at a time, for a run that knows its period count before it
// starts and must not hold them all. Periods that never come (a run stopped early) leave their
// buckets out; the last period taken is then kept as any other.
class LockEnvelopeBuilder {
public:
    LockEnvelopeBuilder(std::size_t count, std::size_t buckets);
    // The periods in order, k = 0, 1, …
    void add(const LockSample& sample);
    std::vector<LockSample> finish() &&;

private:
    struct Extreme {
        std::size_t index;
        LockSample sample;
    };
    void closeBucket();

    std::size_t count_;
    std::size_t buckets_;
    bool whole_;
    std::size_t added_ = 0;
    std::size_t bucket_ = 0;
    std::size_t bucketEnd_ = 0;  // the inner index that starts the next bucket
    std::optional<Extreme> lowest_;
    std::optional<Extreme> highest_;
    std::vector<LockSample> points_;
};

}  // namespace core
