#pragma once

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <cstdint>

#include "core/lock_simulation.h"

// Runs the lock simulation for the window on a thread of its own: a long run (up to 10 million
// reference periods, seconds of work) must not stop the window from taking the next keystroke.
// Each request is a new generation; an older run sees the newer one in its progress callback and
// stops, and only the newest run reports. Reports come on the window's thread.
class LockSimulator : public QObject {
    Q_OBJECT

public:
    explicit LockSimulator(QObject* parent = nullptr);
    // Cancels the run in progress and waits for it to stop, which takes one progress interval.
    ~LockSimulator() override;

    LockSimulator(const LockSimulator&) = delete;
    LockSimulator& operator=(const LockSimulator&) = delete;

    // Supersedes any earlier request.
    void simulate(const core::LockInputs& inputs);

signals:
    // For a run that has gone on long enough to be waited for.
    void progressed(double fractionDone);
    // The trajectory comes as the plot's envelope (LockInputs::plotBuckets), kept during the run.
    void simulated(const core::LockInputs& inputs, const core::LockResult& result);

private:
    void run(const core::LockInputs& inputs, std::uint64_t generation);
    bool isCurrent(std::uint64_t generation) const { return m_generation.load() == generation; }

    std::atomic<std::uint64_t> m_generation{0};
    QThreadPool m_pool;
};
