#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "report/html_report.h"

namespace {

// torvo-pll report of the worked example (8 MHz, REFDV 0, SYNR 2) from its inputs to the HTML:
// the analysis, the curves, the lock run with its trajectory and the three plots. Under 5 ms.
void BM_DesignReportWorkedExample(benchmark::State& state) {
    const nlohmann::json inputs = {{"osc", "8"}, {"refdv", 0}, {"synr", 2}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string html = report::designReportHtml(inputs, report::Naming::Key, {});
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DesignReportWorkedExample)->Unit(benchmark::kMillisecond);

}  // namespace
