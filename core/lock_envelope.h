#pragma once

#include <cstddef>
#include <vector>

#include "core/lock_simulation.h"

namespace core {

// A run of up to 10 million reference periods cannot go into a plot's series, and a plot a few
// hundred pixels wide could not show them anyway; the window and the page both draw this. The
// envelope keeps the first and the last period and, for each of `buckets` equal runs of periods in
// between, the ones with the lowest and the highest average VCO frequency, in their order: the
// curve drawn through them covers every swing the full trajectory makes. A trajectory of at most 2
// × buckets periods is kept whole.
std::vector<LockSample> lockEnvelope(const std::vector<LockSample>& trajectory,
                                     std::size_t buckets);

}  // namespace core
