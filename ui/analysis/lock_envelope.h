#pragma once

#include <cstddef>
#include <vector>

#include "core/lock_simulation.h"

// Two thousand points across a plot: more than its width in pixels, few enough for the chart to
// lay out in a few milliseconds (it strokes every segment to find the curve under the pointer).
inline constexpr std::size_t kLockPlotBuckets = 1000;

// A run of up to 10 million reference periods cannot go into a plot's series, and a plot a few
// hundred pixels wide could not show them anyway. The envelope keeps the first and the last
// period and, for each of `buckets` equal runs of periods in between, the ones with the lowest
// and the highest average VCO frequency, in their order: the curve drawn through them covers
// every swing the full trajectory makes. A trajectory of at most 2 × buckets periods is kept
// whole.
std::vector<core::LockSample> lockEnvelope(const std::vector<core::LockSample>& trajectory,
                                           std::size_t buckets);
