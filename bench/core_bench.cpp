/*
 * Times the core design pipeline in several slices. One run matches a press of Calculate: clock,
 * bus-limit test, filter design and formatting. Another sweeps every register and option
 * combination for a 16 MHz oscillator. The rest time the design alone, the formatting alone, one
 * fixed-point text conversion, and core::exp against std::exp over a fixed cycle of arguments.
 * Inputs pass through DoNotOptimize on every iteration so the compiler cannot fold the work for
 * constant values.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "core/exp.h"
#include "core/filter_design.h"
#include "core/presentation.h"

namespace {

// What one press of Calculate costs: clock, limit test, filter design and the six texts.
void BM_OneDesignWithTexts(benchmark::State& state) {
    const core::DeviceConstants constants;
    core::DesignInputs inputs{8.0f, 0, 2, core::StabilityMargin::Medium, core::ResistorSeries::E24};
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        const core::ClockFrequencies clock =
            core::computeClock(inputs.oscillatorMHz, inputs.refdv, inputs.synr);
        // The result is not used for any decision; DoNotOptimize keeps the limit test from being
        // removed, so its cost stays in the timing.
        bool overLimit = core::isOverBusLimit(clock);
        benchmark::DoNotOptimize(overLimit);
        const core::FilterDesign design = core::designFilter(inputs, clock, constants);
        // busMHz is narrowed to float because formatResults takes the bus frequency as a float, as
        // at every other call in these benchmarks.
        core::ResultTexts texts = core::formatResults(static_cast<float>(clock.busMHz), design);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_OneDesignWithTexts);

// Every register and option combination for one oscillator: 16 x 64 x 3 x 2 clocks, of which
// those within the bus limit are designed and formatted.
void BM_SweepAllCombinations(benchmark::State& state) {
    const core::DeviceConstants constants;
    float oscillatorMHz = 16.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(oscillatorMHz);
        // REFDV takes 16 values and SYNR 64, so with 3 margins and 2 series the inner body runs 16
        // × 64 × 3 × 2 = 6144 times per iteration.
        for (int refdv = 0; refdv <= 15; ++refdv) {
            for (int synr = 0; synr <= 63; ++synr) {
                for (const auto margin : {core::StabilityMargin::Low, core::StabilityMargin::Medium,
                                          core::StabilityMargin::High}) {
                    for (const auto series :
                         {core::ResistorSeries::E12, core::ResistorSeries::E24}) {
                        const core::ClockFrequencies clock =
                            core::computeClock(oscillatorMHz, refdv, synr);
                        // The clock is computed and tested in the innermost loop, so all 6144
                        // clocks are paid for, but only those within the bus limit reach design
                        // and formatting.
                        if (core::isOverBusLimit(clock)) {
                            continue;
                        }
                        const core::DesignInputs inputs{oscillatorMHz, refdv, synr, margin, series};
                        const core::FilterDesign design =
                            core::designFilter(inputs, clock, constants);
                        core::ResultTexts texts =
                            core::formatResults(static_cast<float>(clock.busMHz), design);
                        benchmark::DoNotOptimize(texts);
                    }
                }
            }
        }
    }
}
BENCHMARK(BM_SweepAllCombinations)->Unit(benchmark::kMicrosecond);

void BM_DesignOnly(benchmark::State& state) {
    const core::DeviceConstants constants;
    core::DesignInputs inputs{8.0f, 0, 2, core::StabilityMargin::Medium, core::ResistorSeries::E24};
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        const core::ClockFrequencies clock =
            core::computeClock(inputs.oscillatorMHz, inputs.refdv, inputs.synr);
        core::FilterDesign design = core::designFilter(inputs, clock, constants);
        benchmark::DoNotOptimize(design);
    }
}
BENCHMARK(BM_DesignOnly);

// The design's exponents, (60 - fvco) / (-100) for VCO frequencies from 1 to 50 MHz, and
// arguments across the whole range; the C library's exp for comparison.
constexpr std::array<double, 8> kExpArguments{-0.59,     -0.4133333, -0.12,   0.0853,
                                              0.3166666, 0.55,       -700.25, 650.5};

template <double (*Exponential)(double)>
void BM_Exp(benchmark::State& state) {
    // The index wraps modulo the array size, so successive iterations cycle through all eight
    // arguments, including the extreme ones, rather than timing a single value.
    std::size_t index = 0;
    for (auto _ : state) {
        double x = kExpArguments[index];
        benchmark::DoNotOptimize(x);
        double y = Exponential(x);
        benchmark::DoNotOptimize(y);
        index = (index + 1) % kExpArguments.size();
    }
}

// Wrapping std::exp gives a single non-overloaded function of type double(double) that can be
// passed as the template's function-pointer argument.
double libraryExp(double x) {
    return std::exp(x);
}

// Name replaces the template spelling in the report, so the two variants appear as BM_CoreExp and
// BM_LibraryExp.
BENCHMARK(BM_Exp<core::exp>)->Name("BM_CoreExp");
BENCHMARK(BM_Exp<libraryExp>)->Name("BM_LibraryExp");

void BM_TextsOnly(benchmark::State& state) {
    // A fixed FilterDesign lets the formatting be timed without running the design; the values
    // fill the aggregate's members in declaration order.
    core::FilterDesign design{310.42215285100514, 2.2000000000000003e-09, 5100.0,
                              0.00019847162647215356};
    for (auto _ : state) {
        benchmark::DoNotOptimize(design);
        // The bus frequency is passed as a float literal, matching the narrowing done at the other
        // formatResults calls.
        core::ResultTexts texts = core::formatResults(24.0f, design);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_TextsOnly);

void BM_FixedTextOfBusFrequency(benchmark::State& state) {
    double value = 21.33333396911621;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        core::FixedText text = core::toFixedText(value, 3);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FixedTextOfBusFrequency);

}  // namespace
