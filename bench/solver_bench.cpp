#include <benchmark/benchmark.h>

#include "core/register_solver.h"

namespace {

// One oscillator with no tolerance: every pair within the bus limit is designed and analysed.
void BM_SolveOneOscillator(benchmark::State& state) {
    const core::DeviceConstants constants;
    core::SolverRequest request{.oscillatorMHz = 8.0f, .targetBusMHz = 24.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(request);
        auto candidates = core::solveRegisters(request, constants);
        benchmark::DoNotOptimize(candidates);
    }
}
BENCHMARK(BM_SolveOneOscillator)->Unit(benchmark::kMillisecond);

// Every standard crystal: all their pairs evaluated, the exact hits designed and analysed.
void BM_SolveStandardCrystals(benchmark::State& state) {
    const core::DeviceConstants constants;
    core::SolverRequest request{.targetBusMHz = 24.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(request);
        auto candidates = core::solveRegisters(request, constants);
        benchmark::DoNotOptimize(candidates);
    }
}
BENCHMARK(BM_SolveStandardCrystals)->Unit(benchmark::kMillisecond);

}  // namespace
