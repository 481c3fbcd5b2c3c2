/*
 * Thins a trajectory of LockSamples to its envelope, from a whole vector or one sample at a time:
 * lockEnvelope feeds every sample to a LockEnvelopeBuilder sized by the trajectory's length, and
 * closeBucket writes out a bucket's extremes whenever a later period, the last one or finish ends
 * it.
 */
#include "core/lock_envelope.h"

namespace core {

std::vector<LockSample> lockEnvelope(const std::vector<LockSample>& trajectory,
                                     std::size_t buckets) {
    LockEnvelopeBuilder envelope(trajectory.size(), buckets);
    for (const LockSample& sample : trajectory) {
        envelope.add(sample);
    }
    // finish is rvalue-qualified and moves points_ out, so the builder is moved from here.
    return std::move(envelope).finish();
}

LockEnvelopeBuilder::LockEnvelopeBuilder(std::size_t count, std::size_t buckets)
    : count_(count), buckets_(buckets), whole_(count <= 2 * buckets) {
    // At most two points per bucket, plus the first and the last.
    points_.reserve(whole_ ? count : 2 * buckets + 2);
    if (!whole_ && buckets_ > 0) {
        // The end of bucket 0. Not whole with buckets > 0 means count ≥ 3, so count − 2 cannot
        // wrap.
        bucketEnd_ = (count_ - 2) / buckets_;
    }
}

void LockEnvelopeBuilder::add(const LockSample& sample) {
    const std::size_t index = added_++;
    if (whole_ || index == 0) {
        points_.push_back(sample);
        return;
    }
    // The open bucket is closed first so that its points come before the last one.
    if (index == count_ - 1) {
        closeBucket();
        points_.push_back(sample);
        return;
    }
    // With no buckets, only the first and the last periods are kept.
    if (buckets_ == 0) {
        return;
    }
    // The inner periods 1 … count − 2 fall into buckets [b·n / buckets, (b + 1)·n / buckets).
    const std::size_t inner = index - 1;
    const std::size_t innerCount = count_ - 2;
    // With count 12 and buckets 2, inner periods 0–4 fall in bucket 0 and 5–9 in bucket 1, whose
    // end of 10 is never reached.
    while (inner >= bucketEnd_) {
        closeBucket();
        ++bucket_;
        bucketEnd_ = (bucket_ + 1) * innerCount / buckets_;
    }
    // As std::minmax_element: the first of the lowest, the last of the highest.
    if (!lowest_ || sample.averageVcoMHz < lowest_->sample.averageVcoMHz) {
        lowest_ = Extreme{index, sample};
    }
    if (!highest_ || !(sample.averageVcoMHz < highest_->sample.averageVcoMHz)) {
        highest_ = Extreme{index, sample};
    }
}

void LockEnvelopeBuilder::closeBucket() {
    // A bucket that took no period writes nothing.
    if (!lowest_) {
        return;
    }
    // Ordered by index to keep the trajectory's order; one point when the same sample is both.
    const bool lowestFirst = lowest_->index <= highest_->index;
    points_.push_back(lowestFirst ? lowest_->sample : highest_->sample);
    if (lowest_->index != highest_->index) {
        points_.push_back(lowestFirst ? highest_->sample : lowest_->sample);
    }
    lowest_.reset();
    highest_.reset();
}

std::vector<LockSample> LockEnvelopeBuilder::finish() && {
    // A run stopped early leaves a bucket that no last period closed.
    closeBucket();
    return std::move(points_);
}

}  // namespace core
