/*
 * Builds the torvo-pll command line with CLI11, one subcommand per entry of kSubcommands, and runs
 * the one that was given. Each subcommand gets a ParsedOptions that CLI11 fills while parsing:
 * each input option is kept as raw text, and the output flags are kept beside them. After parsing,
 * runSubcommand turns the inputs that were actually given into a JSON object keyed by each input's
 * key. It then rejects output combinations that conflict and hands the object to the report
 * writer, the batch loop or reportOutput. Every failure ends as one line on err, prefixed with the
 * program name, and yields either the usage status or the failure status.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "cli/batch.h"
#include "cli/help_text.h"
#include "cli/progress_line.h"
#include "cli/report_files.h"
#include "report/html_report.h"
#include "report/report_output.h"
#include "report/request.h"

namespace cli {

namespace {

// Prefixes every error line and appears in the help hints built by oneLineFailure and
// unknownSubcommand.
constexpr std::string_view kProgram = "torvo-pll";

// typeName is the placeholder CLI11 shows after an option in the help; it is empty for the
// trajectory flag, which takes no value.
struct OptionHelp {
    std::string_view typeName;
    std::string_view description;
};

// Only Osc, R, C and Cp have wording that depends on the command; every other input reads the same
// under each subcommand that takes it.
OptionHelp optionHelp(report::Command command, report::Input input) {
    switch (input) {
        case report::Input::Osc:
            if (command == report::Command::Solve) {
                return {"MHZ", "oscillator frequency in MHz (default: every standard crystal)"};
            }
            return {"MHZ",
                    "oscillator frequency in MHz, read as the calculator reads it (required)"};
        case report::Input::Refdv:
            return {"N", "REFDV register value, 0 to 15 (required)"};
        case report::Input::Synr:
            return {"N", "SYNR register value, 0 to 63 (required)"};
        case report::Input::Margin:
            return {"low|medium|high", "stability margin (default medium)"};
        case report::Input::Series:
            return {"e12|e24", "resistor series (default e24)"};
        case report::Input::R:
            if (command == report::Command::Lock) {
                return {"OHMS", "simulate this series resistor instead of the designed one"};
            }
            return {"OHMS", "analyse this series resistor instead of the designed one (4k7, 5100)"};
        case report::Input::C:
            if (command == report::Command::Lock) {
                return {"FARADS", "simulate this series capacitor instead of the designed one"};
            }
            return {"FARADS",
                    "analyse this series capacitor instead of the designed one (2n2, 220p, 1e-9)"};
        case report::Input::Cp:
            if (command == report::Command::Lock) {
                return {"FARADS", "simulate this parallel capacitor (default: the C used / 10)"};
            }
            return {"FARADS", "analyse this parallel capacitor (default: the C used / 10)"};
        case report::Input::TolR:
            return {"PCT", "resistor tolerance in percent (default 5)"};
        case report::Input::TolC:
            return {"PCT", "tolerance of C and of Cp in percent (default 10)"};
        case report::Input::TolGain:
            return {"PCT", "loop gain tolerance in percent (default 0)"};
        case report::Input::Points:
            return {"N", "number of points, 2 to 100000 (default 200)"};
        case report::Input::Bus:
            return {"MHZ", "wanted bus frequency in MHz, at most 25 (required)"};
        case report::Input::Within:
            return {"PCT",
                    "keep the candidates within this many percent of the target (default: every "
                    "pair for --osc, the exact hits for the standard crystals)"};
        case report::Input::Top:
            return {"K", "list the best K candidates (default 10)"};
        case report::Input::FromRefdv:
            return {"N",
                    "relock from this old REFDV, with --from-synr and the same oscillator "
                    "(default: from power-up)"};
        case report::Input::FromSynr:
            return {"N", "relock from this old SYNR, with --from-refdv"};
        case report::Input::FromBus:
            return {"MHZ",
                    "relock from this old bus frequency, above 0 and at most 25 MHz (the "
                    "old VCO runs at twice it)"};
        case report::Input::SwitchWindow:
            return {"PCT",
                    "switch to the tracking current within this many percent of the target VCO "
                    "frequency (default 0: at the target)"};
        case report::Input::Tol:
            return {"PCT",
                    "lock band: locked once the VCO stays within this many percent of its "
                    "target (default 1)"};
        case report::Input::Span:
            return {"SECONDS",
                    "time simulated, such as 1e-4, 100u or 0.5 ms (default: three "
                    "times the estimate, at least 200 reference periods)"};
        case report::Input::Trajectory:
            return {"", "with --json, add the state at every reference period"};
    }
    // Reached only for a value of Input that the switch does not name; it yields empty help texts
    // rather than undefined behaviour.
    return {};
}

// Describes one entry of the top-level command: the Command it runs, the word typed to select it
// and its one-line help.
struct Subcommand {
    report::Command command;
    std::string_view name;
    std::string_view description;
};

// The order here fixes the order in which subcommands are added and appear in the help, and it
// indexes the ParsedOptions array in runTorvoPll; the names are also the spellings
// unknownSubcommand accepts.
constexpr std::array<Subcommand, 7> kSubcommands{{
    {report::Command::Design, "design", "Design the loop filter and print the calculator's texts"},
    {report::Command::Analyse, "analyse",
     "Analyse the loop with the designed or given parts: figures, tolerance ranges, warnings"},
    {report::Command::Response, "response",
     "Print the open- and closed-loop frequency response as CSV (or JSON)"},
    {report::Command::Transient, "transient", "Print the step response as CSV (or JSON)"},
    {report::Command::Solve, "solve",
     "Find REFDV and SYNR (and the crystal) for a wanted bus frequency, best first, each with its "
     "filter and loop figures"},
    {report::Command::Lock, "lock",
     "Simulate the lock edge by edge with the designed or given parts, from power-up or a relock, "
     "beside the calculator's estimate"},
    {report::Command::Report, "report",
     "Write the design report: one self-contained HTML file with the registers, the filter, the "
     "loop figures over the tolerances, the Bode, step and lock plots and the code, that prints on "
     "two pages"},
}};

// The options of one subcommand, each input kept as the text given.
struct ParsedOptions {
    report::Command command;
    // Owned by the parent CLI::App, which add_subcommand fills in; it stays null until
    // addSubcommand runs.
    CLI::App* app = nullptr;
    // Pairs each input with its option so that runSubcommand can ask option->count() whether it
    // was given, in the order inputsOf returns.
    std::vector<std::pair<report::InputInfo, CLI::Option*>> inputs;
    // Indexed by the numeric value of report::Input. CLI11 writes into these strings by reference,
    // so a ParsedOptions must not move once its options are added.
    std::array<std::string, report::kInputCount> texts;
    bool json = false;
    bool batch = false;
    bool csv = false;             // lock: the trajectory as CSV
    std::string format = "text";  // design: "text" or "c-header"
    report::HtmlReportOptions reportOptions;
    std::string outputFile;  // report: none for standard output
    std::string outDir;      // report --batch
};

// Binds the report-only options straight into reportOptions and the two output paths, so parsing
// fills them with no further step.
void addReportOptions(ParsedOptions& parsed) {
    report::HtmlReportOptions& options = parsed.reportOptions;
    parsed.app->add_option("--title", options.title, "a title of yours under the report's own")
        ->type_name("TEXT");
    parsed.app->add_option("--note", options.note, "a note of yours under the title")
        ->type_name("TEXT");
    parsed.app
        ->add_option("--date", options.date,
                     "a date to show, written as given (default: none, so that the same inputs "
                     "give the same bytes)")
        ->type_name("TEXT");
    parsed.app
        ->add_option("--page-url", options.pageUrl,
                     "the page's address, put before the design's link (default: the link's "
                     "fragment alone)")
        ->type_name("URL");
    parsed.app
        ->add_option("-o,--output", parsed.outputFile,
                     "write the report to this file (default: standard output)")
        ->type_name("FILE");
    parsed.app
        ->add_option("--out-dir", parsed.outDir,
                     "with --batch, write one report per line into this folder, named from the "
                     "inputs (osc8-refdv0-synr2-medium-e24.html)")
        ->type_name("DIR");
}

// Registers one subcommand and binds all of its options into parsed, which must therefore outlive
// the parse.
void addSubcommand(CLI::App& app, const Subcommand& subcommand, ParsedOptions& parsed) {
    parsed.command = subcommand.command;
    parsed.app =
        app.add_subcommand(std::string(subcommand.name), std::string(subcommand.description));
    // The alias has to be repeated in unknownSubcommand, because that check runs before CLI11 sees
    // the arguments.
    if (subcommand.command == report::Command::Analyse) {
        parsed.app->alias("analyze");
    }
    for (const report::InputInfo& info : report::inputsOf(subcommand.command)) {
        const OptionHelp help = optionHelp(subcommand.command, info.input);
        // at throws if an input's index lies beyond kInputCount, instead of writing outside the
        // array.
        std::string& target = parsed.texts.at(static_cast<std::size_t>(info.input));
        const std::string name(info.option);
        const std::string description(help.description);
        // Trajectory is a bare flag with no target string; its presence is read later only through
        // option->count(). Every other input keeps its text unparsed, and readRequest interprets
        // it.
        CLI::Option* option = info.input == report::Input::Trajectory
                                  ? parsed.app->add_flag(name, description)
                                  : parsed.app->add_option(name, target, description)
                                        ->type_name(std::string(help.typeName));
        parsed.inputs.emplace_back(info, option);
    }
    if (subcommand.command == report::Command::Design) {
        parsed.app
            ->add_option("--format", parsed.format,
                         "text (default) or c-header: the design as C99 #define lines for the "
                         "clock set-up code")
            ->type_name("text|c-header")
            ->check(CLI::IsMember({"text", "c-header"}));
    }
    if (subcommand.command == report::Command::Lock) {
        parsed.app->add_flag("--csv", parsed.csv,
                             "print the state at every reference period as CSV instead of the "
                             "summary");
        parsed.app->footer(
            "Exit status: 0 done, also when the loop does not lock within the span; 1 the bus or "
            "the old bus above the limit (or a batch line failed); 2 bad usage or a run the "
            "simulation cannot take.");
    }
    // report writes HTML only, so it gets no --json and parsed.json stays false for it.
    if (subcommand.command == report::Command::Report) {
        addReportOptions(parsed);
        parsed.app->footer(
            "Exit status: 0 done, also when the loop does not lock within the span; 1 the bus or "
            "the old bus above the limit, or a file or folder that cannot be written (or a batch "
            "line failed); 2 bad usage or a run the simulation cannot take.");
    } else {
        parsed.app->add_flag("--json", parsed.json, "print one JSON object");
    }
    parsed.app->add_flag("--batch", parsed.batch,
                         "read one JSON object of inputs per line from standard input and print "
                         "one JSON result per line");
}

// CLI11's own complaints (unknown option, missing value), as one line like every other error.
std::string oneLineFailure(const CLI::App* app, const CLI::Error& error) {
    // CLI11 messages may span several lines; turning each line feed into a space keeps the error
    // on one line, like the program's own errors.
    std::string message = error.what();
    for (char& c : message) {
        c = c == '\n' ? ' ' : c;
    }
    // Appends the names that get_subcommands returns, so the hint points at that subcommand's
    // help; when it returns none, the hint is just "torvo-pll --help".
    std::string help(kProgram);
    for (const CLI::App* subcommand : app->get_subcommands()) {
        help.append(" ").append(subcommand->get_name());
    }
    return std::string(kProgram) + ": " + message + " (see " + help + " --help)\n";
}

// CLI11 only says that a subcommand is required when the first word is none: say which word is
// wrong and which subcommand it was likely meant to be.
std::optional<report::InputError> unknownSubcommand(std::span<const std::string> args) {
    // An empty argument list or a leading option such as --help or --version is left for CLI11 to
    // handle.
    if (args.empty() || args.front().starts_with("-")) {
        return std::nullopt;
    }
    std::vector<std::string_view> names;
    for (const Subcommand& subcommand : kSubcommands) {
        names.push_back(subcommand.name);
    }
    // The alias counts as a known word, so "analyze" is never reported here.
    names.push_back("analyze");
    const std::string& word = args.front();
    if (std::find(names.begin(), names.end(), word) != names.end()) {
        return std::nullopt;
    }
    // When nearestName returns an empty view, no name was close enough, and the hint lists every
    // subcommand instead. For example, "desing" might name "design", while a word like "xyz" would
    // get the full list.
    const std::string_view nearest = nearestName(word, names);
    std::string hint;
    if (!nearest.empty()) {
        hint = "the nearest is " + std::string(nearest);
    } else {
        hint = "the subcommands are";
        for (const Subcommand& subcommand : kSubcommands) {
            hint.append(" ").append(subcommand.name);
        }
    }
    return report::InputError{"usage", report::quotedText(word) + " is not a subcommand; " + hint +
                                           " (see " + std::string(kProgram) + " --help)"};
}

// The status comes from the error's usage field: bad usage gives kExitUsage, anything else gives
// kExitFailure.
int reportError(std::ostream& err, const report::InputError& error) {
    err << kProgram << ": " << error.message << '\n';
    return error.usage ? kExitUsage : kExitFailure;
}

// Flushing before the check catches write errors that buffering would otherwise hide, such as a
// closed pipe, and turns any successful status into a failure.
int finish(std::ostream& out, std::ostream& err, int status) {
    out.flush();
    if (!out) {
        err << kProgram << ": cannot write the output\n";
        return kExitFailure;
    }
    return status;
}

// The combinations of output options that make no sense, in words; none when they do.
std::optional<std::string> conflictingOutputs(const ParsedOptions& parsed, bool trajectory) {
    // parsed.format can only be c-header under design, the one subcommand that registers --format.
    if (parsed.format == "c-header" && (parsed.json || parsed.batch)) {
        return "--format c-header cannot be given with --json or --batch";
    }
    if (parsed.csv && (parsed.json || parsed.batch)) {
        return "--csv cannot be given with --json or --batch";
    }
    // --trajectory is accepted with --csv as well as --json; it is rejected only when neither is
    // given.
    if (trajectory && !parsed.json && !parsed.csv) {
        return "--trajectory adds the samples to --json (--csv prints them alone)";
    }
    return std::nullopt;
}

int runReport(const ParsedOptions& parsed, const nlohmann::json& inputs, std::istream& in,
              std::ostream& out, std::ostream& err, const Terminal& terminal) {
    // count tells a --out-dir given with an empty value apart from one not given at all; the
    // inequality refuses --batch without --out-dir and --out-dir without --batch.
    const bool outDirGiven = parsed.app->count("--out-dir") > 0;
    if (parsed.batch != outDirGiven) {
        return reportError(err, {"usage", "--batch and --out-dir go together"});
    }
    if (outDirGiven && parsed.outDir.empty()) {
        return reportError(err, {"usage", "--out-dir is empty: give the folder for the reports"});
    }
    if (parsed.batch && !parsed.outputFile.empty()) {
        return reportError(err, {"usage",
                                 "-o cannot be given with --batch, which writes into "
                                 "--out-dir"});
    }
    try {
        if (parsed.batch) {
            std::error_code error;
            // The error_code overload does not throw. A folder that already exists is not an
            // error, so repeated batch runs can write into the same folder.
            std::filesystem::create_directories(std::filesystem::path(parsed.outDir), error);
            if (error) {
                throw report::InputError{
                    "cannot-write", "cannot make the folder " + report::quotedText(parsed.outDir),
                    false};
            }
            return runReportBatch(parsed.outDir, parsed.reportOptions, in, out, err,
                                  terminal.errorIsTerminal);
        }
        // The progress line is only shown when err is a terminal, so redirected error output stays
        // free of it.
        ProgressLine progress(err, terminal.errorIsTerminal);
        const std::string html = report::designReportHtml(
            report::evaluate(
                report::readRequest(report::Command::Report, inputs, report::Naming::Option),
                progress.callback()),
            parsed.reportOptions);
        // A report written to a file returns without calling finish, because nothing was written
        // to out.
        if (!parsed.outputFile.empty()) {
            writeTextFile(parsed.outputFile, html);
            return kExitSuccess;
        }
        out << html;
    } catch (const report::InputError& error) {
        return reportError(err, error);
    }
    return finish(out, err, kExitSuccess);
}

int runSubcommand(const ParsedOptions& parsed, std::istream& in, std::ostream& out,
                  std::ostream& err, const Terminal& terminal) {
    // Only inputs given on the command line become keys, so readRequest applies its own defaults
    // to the rest.
    nlohmann::json inputs = nlohmann::json::object();
    for (const auto& [info, option] : parsed.inputs) {
        if (option->count() > 0) {
            // Any input option together with --batch is refused, because each batch line supplies
            // the full set of inputs itself.
            if (parsed.batch) {
                return reportError(err, {"usage", std::string(info.option) +
                                                      " cannot be given with --batch, which "
                                                      "reads the inputs from standard input"});
            }
            if (info.input == report::Input::Trajectory) {
                inputs[std::string(info.key)] = true;
            } else {
                inputs[std::string(info.key)] =
                    parsed.texts.at(static_cast<std::size_t>(info.input));
            }
        }
    }
    // Depends on the trajectory input being stored under the key "trajectory", because that is the
    // key this lookup checks.
    if (const std::optional<std::string> conflict =
            conflictingOutputs(parsed, inputs.contains("trajectory"))) {
        return reportError(err, {"usage", *conflict});
    }
    // report is dispatched before the generic batch path, because its batch writes one file per
    // line instead of JSON lines.
    if (parsed.command == report::Command::Report) {
        return runReport(parsed, inputs, in, out, err, terminal);
    }
    if (parsed.batch) {
        return runBatch(parsed.command, in, out, err, terminal.errorIsTerminal);
    }
    // The order of precedence matters only in principle, since conflictingOutputs has already
    // refused every pair of these formats.
    const report::ReportFormat format = parsed.format == "c-header" ? report::ReportFormat::CHeader
                                        : parsed.json               ? report::ReportFormat::Json
                                        : parsed.csv                ? report::ReportFormat::Csv
                                                                    : report::ReportFormat::Text;
    std::string text;
    try {
        // The progress line lives only while the evaluation runs. Any InputError skips the output,
        // so a failing run writes nothing to out.
        ProgressLine progress(err, terminal.errorIsTerminal);
        text = report::reportOutput(parsed.command, inputs, report::Naming::Option, format,
                                    progress.callback());
    } catch (const report::InputError& error) {
        return reportError(err, error);
    }
    out << text;
    return finish(out, err, kExitSuccess);
}

}  // namespace

int runTorvoPll(std::span<const std::string> args, std::istream& in, std::ostream& out,
                std::ostream& err, const Terminal& terminal) {
    CLI::App app("Designs and analyses the PLL loop filter of a Torvo microcontroller.",
                 std::string(kProgram));
    app.set_version_flag("--version", TORVO_VERSION);
    // Exactly one subcommand is required, so at most one ParsedOptions can report itself as parsed
    // afterwards.
    app.require_subcommand(1);
    app.failure_message(oneLineFailure);
    app.footer(
        "Exit status: 0 done, 1 design refused or no candidate (or a batch line failed), 2 bad "
        "usage.");
    // Kept in a std::array here, and never moved, because CLI11 holds references into each element
    // until parsing ends; index i matches kSubcommands[i].
    std::array<ParsedOptions, kSubcommands.size()> subcommands;
    for (std::size_t i = 0; i < kSubcommands.size(); ++i) {
        addSubcommand(app, kSubcommands[i], subcommands[i]);
    }

    // What people type first when they look for help, here and on Windows, gets the help.
    std::vector<std::string> words(args.begin(), args.end());
    // The rewrite applies only when the word is the sole argument; "help design", for example,
    // still goes through the subcommand check.
    if (words.size() == 1 && (words[0] == "help" || words[0] == "/?" || words[0] == "-?")) {
        words[0] = "--help";
    }
    // Runs before CLI11 so that a mistyped first word gets a targeted message rather than CLI11's
    // generic demand for a subcommand.
    if (const std::optional<report::InputError> error = unknownSubcommand(words)) {
        return reportError(err, *error);
    }
    try {
        // CLI11 takes the arguments last first.
        app.parse(std::vector<std::string>(words.rbegin(), words.rend()));
    } catch (const CLI::ParseError& error) {
        std::ostringstream help;
        // app.exit writes help or the version text into the help stream and error text through
        // oneLineFailure to err. It returns 0 only for help and version, which then exit
        // successfully, wrapped to helpWidth when that is not zero.
        const int status = app.exit(error, help, err);
        out << (terminal.helpWidth == 0 ? help.str()
                                        : wrappedHelp(help.str(), terminal.helpWidth,
                                                      app.get_formatter()->get_column_width()));
        return finish(out, err, status == 0 ? kExitSuccess : kExitUsage);
    }
    // The subcommand that was parsed selects its ParsedOptions, which holds everything
    // runSubcommand needs.
    for (const ParsedOptions& parsed : subcommands) {
        if (parsed.app->parsed()) {
            return runSubcommand(parsed, in, out, err, terminal);
        }
    }
    // If no subcommand reports itself as parsed, the result is the usage status.
    return kExitUsage;
}

}  // namespace cli
