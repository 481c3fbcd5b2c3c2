#include <benchmark/benchmark.h>

#include "core/lock_simulation.h"

namespace {

core::LockInputs designedFromPowerUp(float oscillatorMHz, int refdv, int synr,
                                     core::StabilityMargin margin) {
    const core::ClockFrequencies clock = core::computeClock(oscillatorMHz, refdv, synr);
    const core::DesignInputs inputs{oscillatorMHz, refdv, synr, margin, core::ResistorSeries::E24};
    core::LockInputs lock =
        core::lockInputsOf(clock, core::designFilter(inputs, clock, core::DeviceConstants{}));
    return lock;
}

// The time per event is the figure to watch: it says how long a span the window can afford.
void runLock(benchmark::State& state, const core::LockInputs& inputs) {
    std::int64_t events = 0;
    for (auto _ : state) {
        const core::LockResult result = core::simulateLock(inputs);
        events = result.events;
        benchmark::DoNotOptimize(result.lockTimeSeconds);
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["per_event"] = benchmark::Counter(
        static_cast<double>(events),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The worked example (8 MHz, REFDV 0, SYNR 2, Medium) from power-up, about 9,000 events, with
// the trajectory the window plots.
void BM_LockWorkedExample(benchmark::State& state) {
    runLock(state, designedFromPowerUp(8.0f, 0, 2, core::StabilityMargin::Medium));
}
BENCHMARK(BM_LockWorkedExample)->Unit(benchmark::kMillisecond);

// A slow reference: 0.1 MHz with the High margin spans 1.3 million reference periods and about
// 2.2 million events; only the summary is kept.
void BM_LockLongRun(benchmark::State& state) {
    core::LockInputs inputs = designedFromPowerUp(0.1f, 0, 0, core::StabilityMargin::High);
    inputs.collectTrajectory = false;
    runLock(state, inputs);
}
BENCHMARK(BM_LockLongRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The design with the most work per event found in a sweep of 800 oscillators, registers and
// margins (16 MHz, REFDV 0, SYNR 0, High: about 43,000 events).
void BM_LockCostliestPerEvent(benchmark::State& state) {
    core::LockInputs inputs = designedFromPowerUp(16.0f, 0, 0, core::StabilityMargin::High);
    inputs.collectTrajectory = false;
    runLock(state, inputs);
}
BENCHMARK(BM_LockCostliestPerEvent)->Unit(benchmark::kMillisecond);

}  // namespace
