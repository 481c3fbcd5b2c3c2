/*
 * Checks that the page's export functions give the same bytes as the command line for the same
 * inputs. Three input sets, each held both as ShownInputs and as command-line options, are run
 * through six export formats. Because each subcommand accepts only some option groups, optionsFor
 * drops the others before the run. One more test expects an input the command line refuses to make
 * the export throw InputError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "report/request.h"
#include "report/shown_exports.h"

// The page's exports are torvo-pll's output for the same inputs, byte for byte.

namespace {

// One input set in both forms; the two must describe the same design or every comparison for it
// fails.
struct ExportCase {
    report::ShownInputs shown;
    std::vector<std::string> options;  // the same inputs on the command line
};

// The worked case relies on these default margin and series values matching what the command line
// uses when --margin and --series are absent.
report::ShownInputs shownInputs(const char* oscillator, int refdv, int synr,
                                core::StabilityMargin margin = core::StabilityMargin::Medium,
                                core::ResistorSeries series = core::ResistorSeries::E24) {
    report::ShownInputs shown;
    shown.oscillatorText = oscillator;
    shown.refdv = refdv;
    shown.synr = synr;
    shown.margin = margin;
    shown.series = series;
    return shown;
}

std::vector<ExportCase> exportCases() {
    const report::ShownInputs worked = shownInputs("8", 0, 2);
    report::ShownInputs parts =
        shownInputs("16", 1, 2, core::StabilityMargin::High, core::ResistorSeries::E12);
    parts.resistanceOhms = 10e3;
    parts.capacitanceFarads = 4.7e-9;
    parts.parallelCapacitanceFarads = 470e-12;
    // Same order as the --tol-r, --tol-c and --tol-gain options below: 1, 2.5 and 3.
    parts.tolerances = {1.0, 2.5, 3.0};
    // Matches --from-bus 16, --switch-window 5 and --tol 0.5 below.
    parts.lock = {16.0, 5.0, 0.5};
    report::ShownInputs crystal = shownInputs("14.318", 3, 5, core::StabilityMargin::Low);
    crystal.resistanceOhms = 4.7e3;
    // Only the lock band is changed here, given to the command line as --tol 2.
    crystal.lock.lockBandPct = 2.0;
    return {
        {worked, {"--osc", "8", "--refdv", "0", "--synr", "2"}},
        {parts,
         {"--osc",           "16",  "--refdv", "1",   "--synr",     "2",   "--margin",   "high",
          "--series",        "e12", "--r",     "10k", "--c",        "4n7", "--cp",       "470p",
          "--tol-r",         "1",   "--tol-c", "2.5", "--tol-gain", "3",   "--from-bus", "16",
          "--switch-window", "5",   "--tol",   "0.5"}},
        {crystal,
         {"--osc", "14.318", "--refdv", "3", "--synr", "5", "--margin", "low", "--r", "4k7",
          "--tol", "2"}},
    };
}

struct FormatCase {
    report::ShownExport format;
    std::vector<std::string> command;
    bool parts;
    bool tolerances;
    bool lock;
};

// The command line's options for a subcommand: design takes no parts, only analyse the
// tolerances and only lock its settings.
std::vector<std::string> optionsFor(const std::vector<std::string>& options,
                                    const FormatCase& format) {
    std::vector<std::string> kept;
    // Options come as name and value pairs; a trailing name without a value is dropped by the i +
    // 1 bound.
    for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
        const std::string& name = options[i];
        const bool isPart = name == "--r" || name == "--c" || name == "--cp";
        // Matches only names starting with --tol-, so the bare --tol counts as a lock setting, not
        // a tolerance.
        const bool isTolerance = name.rfind("--tol-", 0) == 0;
        const bool isLockSetting =
            name == "--from-bus" || name == "--switch-window" || name == "--tol";
        if ((!isPart || format.parts) && (!isTolerance || format.tolerances) &&
            (!isLockSetting || format.lock)) {
            kept.insert(kept.end(), {name, options[i + 1]});
        }
    }
    return kept;
}

// Each format's three flags say whether its subcommand takes parts, tolerances and lock settings.
const FormatCase kFormats[] = {
    {report::ShownExport::CHeader, {"design", "--format", "c-header"}, false, false, false},
    {report::ShownExport::AnalyseJson, {"analyse", "--json"}, true, true, false},
    {report::ShownExport::ResponseCsv, {"response"}, true, false, false},
    {report::ShownExport::TransientCsv, {"transient"}, true, false, false},
    {report::ShownExport::LockJson, {"lock", "--json", "--trajectory"}, true, false, true},
    {report::ShownExport::LockCsv, {"lock", "--csv"}, true, false, true},
};

TEST(ShownExports, AreTheCommandLinesBytes) {
    for (const ExportCase& c : exportCases()) {
        // Every input set goes through every format, 3 × 6 = 18 runs in all.
        for (const FormatCase& format : kFormats) {
            std::vector<std::string> args = format.command;
            const std::vector<std::string> options = optionsFor(c.options, format);
            args.insert(args.end(), options.begin(), options.end());
            const CliRun run = runCli(args);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(report::shownExport(c.shown, format.format), run.out)
                << args[0] << " " << c.shown.oscillatorText;
        }
    }
}

TEST(ShownExports, RefuseWhatTheCommandLineRefuses) {
    // This register value with this oscillator is expected to be refused, and the export must
    // throw rather than return bytes.
    const report::ShownInputs overLimit = shownInputs("16", 0, 63);
    EXPECT_THROW(report::shownExport(overLimit, report::ShownExport::AnalyseJson),
                 report::InputError);
}

}  // namespace
