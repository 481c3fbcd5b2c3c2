/*
 * Times the loop analysis of the worked example in four ways: with the default tolerances, nominal
 * figures only, and the frequency and step response curves built from those figures. Each
 * benchmark builds the loop parameters once, outside the timed loop, through exampleLoop.
 * exampleLoop computes the clock, designs the filter with default device constants and turns both
 * into LoopParameters. Passing the loop to DoNotOptimize on every iteration keeps the compiler
 * from treating the input as a constant and hoisting the work out of the loop.
 */
#include <benchmark/benchmark.h>

#include "core/loop_analysis.h"

namespace {

// The worked example: 8 MHz, REFDV 0, SYNR 2, Medium, E24.
core::LoopParameters exampleLoop() {
    // The oscillator, REFDV and SYNR given here are repeated in the DesignInputs below, so
    // changing the example means changing both lines.
    const core::ClockFrequencies clock = core::computeClock(8.0f, 0, 2);
    const core::DesignInputs inputs{8.0f, 0, 2, core::StabilityMargin::Medium,
                                    core::ResistorSeries::E24};
    return core::loopParametersOf(clock,
                                  core::designFilter(inputs, clock, core::DeviceConstants{}));
}

// The default tolerances give 27 distinct combinations of R, C and Cp.
void BM_AnalysisWithTolerances(benchmark::State& state) {
    core::LoopParameters loop = exampleLoop();
    const core::Tolerances tolerances;
    for (auto _ : state) {
        benchmark::DoNotOptimize(loop);
        // The two-argument call returns the whole LoopAnalysis across the tolerance combinations,
        // unlike the nominal call in the next benchmark.
        core::LoopAnalysis analysis = core::analyseLoop(loop, tolerances);
        benchmark::DoNotOptimize(analysis);
    }
}
BENCHMARK(BM_AnalysisWithTolerances)->Unit(benchmark::kMicrosecond);

void BM_NominalAnalysis(benchmark::State& state) {
    core::LoopParameters loop = exampleLoop();
    for (auto _ : state) {
        benchmark::DoNotOptimize(loop);
        // The single-argument call yields only the nominal LoopFigures, so this measures the
        // analysis without tolerance combinations.
        core::LoopFigures figures = core::analyseLoop(loop);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_NominalAnalysis);

void BM_FrequencyResponse500(benchmark::State& state) {
    core::LoopParameters loop = exampleLoop();
    // The figures are computed once before timing, so each iteration measures only the curve, not
    // the analysis it depends on.
    const core::LoopFigures figures = core::analyseLoop(loop);
    for (auto _ : state) {
        benchmark::DoNotOptimize(loop);
        // The third argument is 500, as in the benchmark's name; the step response benchmark below
        // passes the same value.
        auto curve = core::frequencyResponse(loop, figures, 500);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_FrequencyResponse500)->Unit(benchmark::kMicrosecond);

void BM_StepResponse500(benchmark::State& state) {
    core::LoopParameters loop = exampleLoop();
    const core::LoopFigures figures = core::analyseLoop(loop);
    for (auto _ : state) {
        benchmark::DoNotOptimize(loop);
        auto curve = core::stepResponse(loop, figures, 500);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_StepResponse500)->Unit(benchmark::kMicrosecond);

}  // namespace
