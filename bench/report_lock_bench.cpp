#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "report/evaluation.h"
#include "report/request.h"

namespace {

// torvo-pll lock's evaluation of the worked example (8 MHz, REFDV 0, SYNR 2) from power-up, as
// the program and the page take it: the design, the parts and the run without its trajectory.
void BM_ReportLockWorkedExample(benchmark::State& state) {
    const report::Request request = report::readRequest(
        report::Command::Lock, {{"osc", "8"}, {"refdv", 0}, {"synr", 2}}, report::Naming::Key);
    for (auto _ : state) {
        const report::Evaluation evaluation = report::evaluate(request);
        benchmark::DoNotOptimize(evaluation.lock->lockTimeSeconds);
    }
}
BENCHMARK(BM_ReportLockWorkedExample)->Unit(benchmark::kMillisecond);

}  // namespace
