#include <benchmark/benchmark.h>

#include "core/register_solver.h"

namespace {

// One oscillator with no tolerance: every pair within the bus limit is designed and analysed,
// 418 of them for 8 MHz and all 1,024 for 25/64 MHz, whose largest bus is the limit itself.
void BM_SolveOneOscillator(benchmark::State& state, float oscillatorMHz) {
    const core::DeviceConstants constants;
    core::SolverRequest request{.oscillatorMHz = oscillatorMHz, .targetBusMHz = 24.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(request);
        auto candidates = core::solveRegisters(request, constants);
        benchmark::DoNotOptimize(candidates);
    }
}
BENCHMARK_CAPTURE(BM_SolveOneOscillator, 8MHz, 8.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOneOscillator, 0.390625MHz, 0.390625f)->Unit(benchmark::kMillisecond);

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
