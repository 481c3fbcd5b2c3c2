/*
 * Runs the lock command in process through runCli, mostly on the worked example of an 8 MHz
 * oscillator with REFDV 0 and SYNR 2. lock() adds one test's options after these settings, and
 * lockJson requires a clean run before it parses the JSON summary. The tests cover relocks in both
 * directions, runs that end unlocked, the order and types of the summary keys, the per-period
 * trajectory in JSON and CSV, batch input, and each refused option, with its exit status and
 * one-line message. The last test shows progress on stderr only when it is a terminal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

// torvo-pll lock: the relock and power-up runs a user asks for, what a run that does not lock
// says, and every way its options are refused.

namespace {

using nlohmann::json;

// The worked example's settings come first and the extras are appended, so every test shares them
// and only adds options.
std::vector<std::string> lock(std::vector<std::string> extra) {
    std::vector<std::string> args{"lock", "--osc", "8", "--refdv", "0", "--synr", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// A failed run would leave the output empty, and json::parse throws on that, so both expectations
// are checked first to say why.
json lockJson(const std::vector<std::string>& args) {
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return json::parse(run.out);
}

// Counts newline characters, so a last line with no newline is not counted; the CSV check relies
// on each row ending in '\n'.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Up from a slower VCO the reference edges outrun the divider's, down from a faster one the
// divider's outrun the reference's: each direction drops only its own kind of edge.
TEST(Lock, RelocksBetweenTwoRegisterSettingsInBothDirections) {
    // slipping names the cycle_slips counter expected to be above zero, and steady names the one
    // expected to stay zero.
    struct Relock {
        const char* synr;
        const char* fromSynr;
        double oldVcoMHz;
        const char* slipping;
        const char* steady;
    };
    // With an 8 MHz oscillator and REFDV 0, SYNR 1 gives a 32 MHz VCO and SYNR 2 gives 48 MHz, as
    // the design output shows. The old bus is half of that: 16 or 24 MHz.
    const Relock cases[] = {
        {"2", "1", 32.0, "reference", "feedback"},
        {"1", "2", 48.0, "feedback", "reference"},
    };
    for (const Relock& c : cases) {
        SCOPED_TRACE(std::string("SYNR ") + c.fromSynr + " to " + c.synr);
        const json result = lockJson({"lock", "--osc", "8", "--refdv", "0", "--synr", c.synr,
                                      "--from-refdv", "0", "--from-synr", c.fromSynr, "--json"});
        EXPECT_EQ(result["parameters"]["start"], "relock");
        EXPECT_EQ(result["parameters"]["old_vco_mhz"], c.oldVcoMHz);
        EXPECT_EQ(result["parameters"]["old_bus_mhz"], c.oldVcoMHz / 2.0);
        EXPECT_GT(result["lock_time_s"].get<double>(), 0.0);
        EXPECT_GT(result["switch_time_s"].get<double>(), 0.0);
        EXPECT_TRUE(result["vco_start_time_s"].is_null());  // it never stood still
        EXPECT_GT(result["cycle_slips"][c.slipping].get<int>(), 0);
        EXPECT_EQ(result["cycle_slips"][c.steady], 0);
        EXPECT_EQ(result["cycle_slips"]["while_stopped"], 0);
    }
}

// A 100 µs span at an 8 MHz reference is 800 reference periods, shorter than the 198.472 µs
// estimate, so the run ends unlocked and no ratio can be given.
TEST(Lock, TheWorkedExampleInAHundredMicrosecondsIsNotLocked) {
    const CliRun text = runCli(lock({"--span", "100u"}));
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("\nSimulated lock time     not locked within the span\n"
                            "Calculator's estimate   198.472 \xC2\xB5s\n"
                            "Ratio to estimate       n/a\n"),
              std::string::npos)
        << text.out;

    const json result = lockJson(lock({"--span", "100u", "--json"}));
    EXPECT_TRUE(result["lock_time_s"].is_null());
    EXPECT_EQ(result["lock_reason"], "not locked within the span");
    EXPECT_TRUE(result["ratio_to_estimate"].is_null());
    EXPECT_EQ(result["parameters"]["span_s"], 100e-6);
    EXPECT_EQ(result["reference_periods"], 800);
}

// With R of 1M and C of 1, the VCO never starts within 1 ms, so its peak stays 0. The span still
// counts its 8000 periods (1 ms × 8 MHz).
TEST(Lock, AVcoThatHasNotStartedEndsWithTheSpan) {
    const json result = lockJson(lock({"--r", "1M", "--c", "1", "--span", "1m", "--json"}));
    EXPECT_TRUE(result["lock_time_s"].is_null());
    EXPECT_EQ(result["lock_reason"], "not locked within the span");
    EXPECT_TRUE(result["vco_start_time_s"].is_null());
    EXPECT_TRUE(result["switch_time_s"].is_null());
    EXPECT_EQ(result["peak_vco_mhz"], 0.0);
    EXPECT_EQ(result["reference_periods"], 8000);
}

TEST(Lock, SummaryKeysArePresentAndTyped) {
    const json result = lockJson(lock({"--json"}));
    // Key order is read through ordered_json, because nlohmann::json keeps its keys sorted and
    // would lose the printed order.
    const auto inOrder = nlohmann::ordered_json::parse(runCli(lock({"--json"})).out);
    std::vector<std::string> keys;
    for (const auto& item : inOrder.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"inputs", "clock", "design", "texts", "parameters",
                                              "lock_time_s", "estimate_s", "ratio_to_estimate",
                                              "switch_time_s", "vco_start_time_s", "peak_vco_mhz",
                                              "peak_bus_mhz", "overshoot_pct", "bus_limit_passed",
                                              "reference_periods", "events", "cycle_slips"}));
    for (const char* key : {"lock_time_s", "estimate_s", "ratio_to_estimate", "switch_time_s",
                            "vco_start_time_s", "peak_vco_mhz", "peak_bus_mhz", "overshoot_pct"}) {
        EXPECT_TRUE(result[key].is_number_float()) << key;
    }
    EXPECT_TRUE(result["bus_limit_passed"].is_boolean());
    EXPECT_TRUE(result["reference_periods"].is_number_integer());
    EXPECT_TRUE(result["events"].is_number_integer());
    EXPECT_EQ(result["cycle_slips"].size(), 3u);
    for (const char* kind : {"reference", "feedback", "while_stopped"}) {
        EXPECT_TRUE(result["cycle_slips"][kind].is_number_integer()) << kind;
    }
    const json& parameters = result["parameters"];
    // span_s is copied into the expected object so that the equality tests the other defaults; the
    // next line then checks that the default span is 3 × the estimate.
    EXPECT_EQ(parameters, (json{{"start", "power-up"},
                                {"old_vco_mhz", nullptr},
                                {"old_bus_mhz", nullptr},
                                {"switch_window_pct", 0.0},
                                {"tol_pct", 1.0},
                                {"span_s", parameters["span_s"]}}));
    EXPECT_EQ(parameters["span_s"], 3.0 * result["estimate_s"].get<double>());
    EXPECT_EQ(result["inputs"]["span"], parameters["span_s"]);
}

// A 50 µs span gives 400 samples, one a reference period apart, so sample 1 sits at 1.25e-7 s, one
// period of 8 MHz. Sample 0 is at time 0 with no phase error; by sample 1 the still VCO is a whole
// cycle behind.
TEST(Lock, TheTrajectoryHasOneSampleAPeriodInJsonAndCsv) {
    const json result = lockJson(lock({"--span", "50u", "--json", "--trajectory"}));
    const json& samples = result["trajectory"];
    ASSERT_EQ(samples.size(), result["reference_periods"].get<std::size_t>());
    EXPECT_EQ(samples[1], (json{{"time_s", 1.25e-7},
                                {"control_volts", 2.5},
                                {"capacitor_volts", 2.5},
                                {"average_vco_mhz", 0.0},
                                {"phase_error_cycles", 1.0},
                                {"mode", "acquisition"}}));

    const CliRun csv = runCli(lock({"--span", "50u", "--csv"}));
    EXPECT_EQ(csv.status, 0);
    EXPECT_TRUE(csv.out.starts_with(
        "time_s,control_volts,capacitor_volts,average_vco_mhz,phase_error_cycles,mode\n"
        "0,2.5,2.5,0,0,acquisition\n"))
        << csv.out.substr(0, 200);
    // The CSV holds one header line plus one row for each JSON sample.
    EXPECT_EQ(lineCount(csv.out), samples.size() + 1);
}

// Batch values may be strings or numbers: "16" becomes an old bus of 16 MHz and "0.2 ms" becomes
// 0.2e-3 s. The second line asks for SYNR 3, a 64 MHz VCO and a 32 MHz bus. That is over the 25
// MHz limit, so its answer is an error object on stdout, in order, while stderr stays empty and
// the status becomes 1.
TEST(Lock, BatchAnswersAGoodAndABadLine) {
    const CliRun run = runCli(
        {"lock", "--batch"},
        R"({"osc": "8", "refdv": 0, "synr": 2, "from_bus": "16", "tol": 2, "span": "0.2 ms"})"
        "\n"
        R"({"osc": "8", "refdv": 0, "synr": 2, "from_refdv": 0, "from_synr": 3})"
        "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const json good = json::parse(line);
    EXPECT_EQ(good["parameters"]["old_bus_mhz"], 16.0);
    EXPECT_EQ(good["parameters"]["tol_pct"], 2.0);
    EXPECT_EQ(good["parameters"]["span_s"], 0.2e-3);
    EXPECT_FALSE(good.contains("trajectory"));
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(json::parse(line),
              (json{{"error",
                     {{"code", "bus-over-limit"},
                      {"message",
                       "Maximum CPU Bus Frequency is 25MHz! (the old bus would be "
                       "32.000 MHz)"}}}}));
    EXPECT_FALSE(std::getline(lines, line));
}

// Bad usage exits with 2 and the over-limit bus with 1. Either way stdout stays empty and stderr
// holds exactly one prefixed line. "--span 2" is refused because 2 s at 8 MHz is 16 million
// periods, and "--c 1e-3" because the default span, derived from the estimate, grows past the same
// limit.
TEST(Lock, RefusesEachBadSettingOnOneLine) {
    struct BadCase {
        std::vector<std::string> extra;
        int status;
        std::string message;
    };
    const BadCase cases[] = {
        {{"--from-refdv", "16", "--from-synr", "1"},
         2,
         "--from-refdv: \"16\" is out of range (0 to 15)"},
        {{"--from-refdv", "0", "--from-synr", "x"},
         2,
         "--from-synr: \"x\" is not a register value (0 to 63)"},
        {{"--from-refdv", "0"}, 2, "--from-synr is required with --from-refdv"},
        {{"--from-synr", "1"}, 2, "--from-refdv is required with --from-synr"},
        {{"--from-bus", "16", "--from-refdv", "0", "--from-synr", "1"},
         2,
         "--from-bus cannot be given with --from-refdv and --from-synr: the relock starts from "
         "one old bus"},
        {{"--from-bus", "25.5"},
         2,
         "--from-bus: \"25.5\" must be a bus frequency above 0 and at most 25 MHz"},
        {{"--from-bus", "0x10"},
         2,
         "--from-bus: \"0x10\" must be a bus frequency above 0 and at most 25 MHz"},
        {{"--from-refdv", "0", "--from-synr", "3"},
         1,
         "Maximum CPU Bus Frequency is 25MHz! (the old bus would be 32.000 MHz)"},
        {{"--switch-window", "100"},
         2,
         "--switch-window: \"100\" must be a percentage from 0 to below 100"},
        {{"--switch-window", "-1"},
         2,
         "--switch-window: \"-1\" must be a percentage from 0 to below 100"},
        {{"--tol", "0"}, 2, "--tol: \"0\" must be a percentage above 0 and below 100"},
        {{"--tol", "nan"}, 2, "--tol: \"nan\" must be a percentage above 0 and below 100"},
        {{"--span", "0"},
         2,
         "--span: \"0\" must be a time above 0 in seconds, such as 1e-4, 100u or 0.5 ms"},
        {{"--span", "1e3u"},
         2,
         "--span: \"1e3u\" must be a time above 0 in seconds, such as 1e-4, 100u or 0.5 ms"},
        {{"--span", "2"}, 2, "The span holds more than 10 million reference periods: shorten it"},
        {{"--c", "1e-3"},
         2,
         "The default span, 3 \xC3\x97 the lock estimate, holds more than 10 million reference "
         "periods: give a shorter span"},
        {{"--r", "1e-300", "--c", "1e-300"},
         2,
         "These parts are beyond what the simulation can take: R\xC2\xB7"
         "C\xC2\xB7"
         "Cp / (C + Cp) must be a finite time above zero"},
        {{"--trajectory"}, 2, "--trajectory adds the samples to --json (--csv prints them alone)"},
        {{"--csv", "--json"}, 2, "--csv cannot be given with --json or --batch"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.message);
        const CliRun run = runCli(lock(c.extra));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "torvo-pll: " + c.message + "\n");
    }
    // In batch mode the refusal is written inside the JSON answer on stdout, so the quotes around
    // "yes" show up escaped.
    const CliRun notABoolean =
        runCli({"lock", "--batch"}, R"({"osc": "8", "refdv": 0, "synr": 2, "trajectory": "yes"})");
    EXPECT_NE(notABoolean.out.find(R"(trajectory: \"yes\" must be true or false)"),
              std::string::npos)
        << notABoolean.out;
}

// A terminal sees how far a long run has got, on a line that is cleared again; the results are
// the same either way.
TEST(Lock, ShowsProgressOnlyOnATerminal) {
    // Only the errorIsTerminal option differs from the piped run, so its stdout must match the
    // piped run byte for byte.
    const std::vector<std::string> args = lock({});
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(cli::runTorvoPll(args, in, out, err, {.errorIsTerminal = true}), 0);
    // Progress starts and ends with a carriage return, and the trailing " \r" leaves the cursor at
    // the start of a line that has been cleared.
    EXPECT_TRUE(err.str().starts_with("\rtorvo-pll: simulating the lock, ")) << err.str();
    EXPECT_TRUE(err.str().ends_with(" \r"));

    const CliRun piped = runCli(args);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, out.str());
}

}  // namespace
