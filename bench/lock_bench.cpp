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

// The runs with the most events a user can ask for, each a summary as `torvo-pll lock --json`
// gives it; the per_event counter must stay within 1.5 µs on every one.
core::LockInputs summaryOf(core::LockInputs inputs) {
    inputs.collectTrajectory = false;
    return inputs;
}

// A Cp of 6.6 aF behind 272.5 kΩ: τ ≈ 1.8 ps against a 30 µs reference period, so every step
// starts with an exponential that dies within a sliver of it (--osc 0.1 --refdv 2 --synr 27
// --r 272.5k --cp 6.635e-18 --from-bus 0.53: 3.2 million events, then v passes 2.5 V).
void BM_LockStiffFilter(benchmark::State& state) {
    core::LockInputs inputs = designedFromPowerUp(0.1f, 2, 27, core::StabilityMargin::Medium);
    inputs.resistanceOhms = 272.5e3;
    inputs.parallelCapacitanceFarads = 6.635e-18;
    inputs.start = core::relockFromBus(0.53);
    runLock(state, summaryOf(inputs));
}
BENCHMARK(BM_LockStiffFilter)->Unit(benchmark::kMillisecond)->Iterations(1);

// C of 12.57 µF with a switch window of 0.0001151 %: the event limit (--osc 16 --refdv 9
// --synr 14 --c 12.57u --switch-window 0.0001151).
void BM_LockEventLimitLargeC(benchmark::State& state) {
    core::LockInputs inputs = designedFromPowerUp(16.0f, 9, 14, core::StabilityMargin::Medium);
    inputs.capacitanceFarads = 12.57e-6;
    inputs.parallelCapacitanceFarads = 12.57e-6 / 10.0;
    inputs.switchWindowPct = 0.0001151;
    runLock(state, summaryOf(inputs));
}
BENCHMARK(BM_LockEventLimitLargeC)->Unit(benchmark::kMillisecond)->Iterations(1);

// R of 9.171 MΩ: the event limit (--osc 8 --refdv 11 --synr 35 --r 9.171M).
void BM_LockEventLimitLargeR(benchmark::State& state) {
    core::LockInputs inputs = designedFromPowerUp(8.0f, 11, 35, core::StabilityMargin::Medium);
    inputs.resistanceOhms = 9.171e6;
    runLock(state, summaryOf(inputs));
}
BENCHMARK(BM_LockEventLimitLargeR)->Unit(benchmark::kMillisecond)->Iterations(1);

// The design with the most events known: 0.1 MHz, REFDV 3, SYNR 0, High, about 8 million.
void BM_LockMostEventsDesign(benchmark::State& state) {
    runLock(state, summaryOf(designedFromPowerUp(0.1f, 3, 0, core::StabilityMargin::High)));
}
BENCHMARK(BM_LockMostEventsDesign)->Unit(benchmark::kMillisecond)->Iterations(1);

// The costliest regions a sweep of R, C, Cp, starts and windows found, 200,000 events of each:
// a tracking pulse that pulls v to 0 V within 75 ns through 1 MΩ into 0.1 pF (8 MHz, REFDV 0,
// SYNR 2, C 10 nF), and τ = 0.1 µs in 30 µs periods with a ramp too steep for the closed form alone
// (0.1 MHz, REFDV 2, SYNR 27, R 100 kΩ, C 1 µF, Cp 1 pF).
core::LockInputs withParts(core::LockInputs inputs, double ohms, double farads,
                           double parallelFarads) {
    inputs.resistanceOhms = ohms;
    inputs.capacitanceFarads = farads;
    inputs.parallelCapacitanceFarads = parallelFarads;
    inputs.eventLimit = 200'000;
    return summaryOf(inputs);
}

void BM_LockToZeroVolts(benchmark::State& state) {
    const core::LockInputs designed =
        designedFromPowerUp(8.0f, 0, 2, core::StabilityMargin::Medium);
    runLock(state, withParts(designed, 1e6, 10e-9, 0.1e-12));
}
BENCHMARK(BM_LockToZeroVolts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LockShortTauSteepRamp(benchmark::State& state) {
    const core::LockInputs designed =
        designedFromPowerUp(0.1f, 2, 27, core::StabilityMargin::Medium);
    runLock(state, withParts(designed, 100e3, 1e-6, 1e-12));
}
BENCHMARK(BM_LockShortTauSteepRamp)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
