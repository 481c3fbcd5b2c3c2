#include "ui/analysis/lock_simulator.h"

#include <QElapsedTimer>
#include <cmath>

#include "core/lock_envelope.h"

namespace {

// A run that ends sooner than this shows no progress, which would only flicker.
constexpr qint64 kQuietMilliseconds = 150;

}  // namespace

LockSimulator::LockSimulator(QObject* parent) : QObject(parent) {
    // One run at a time: a superseded run gives its thread up at its next progress callback.
    m_pool.setMaxThreadCount(1);
}

LockSimulator::~LockSimulator() {
    ++m_generation;
    m_pool.clear();
    m_pool.waitForDone();
}

void LockSimulator::simulate(const core::LockInputs& inputs) {
    const std::uint64_t generation = ++m_generation;
    m_pool.start([this, inputs, generation] { run(inputs, generation); });
}

// On the pool's thread. It touches nothing of the window's: the reports are posted to this
// object's thread, and dropped there unless they are still the newest.
void LockSimulator::run(const core::LockInputs& inputs, std::uint64_t generation) {
    if (!isCurrent(generation)) {
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    int reportedPercent = -1;
    // The plot's envelope is kept as the run goes: a long run never holds all its periods.
    core::LockInputs plotted = inputs;
    plotted.plotBuckets = core::kLockPlotBuckets;
    core::LockResult result = core::simulateLock(plotted, [&](double fractionDone) {
        if (!isCurrent(generation)) {
            return false;
        }
        const int percent = static_cast<int>(std::floor(fractionDone * 100.0));
        if (percent != reportedPercent && elapsed.elapsed() >= kQuietMilliseconds) {
            reportedPercent = percent;
            QMetaObject::invokeMethod(
                this,
                [this, generation, fractionDone] {
                    if (isCurrent(generation)) {
                        emit progressed(fractionDone);
                    }
                },
                Qt::QueuedConnection);
        }
        return true;
    });
    if (!isCurrent(generation)) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, generation, inputs, result = std::move(result)] {
            if (isCurrent(generation)) {
                emit simulated(inputs, result);
            }
        },
        Qt::QueuedConnection);
}
