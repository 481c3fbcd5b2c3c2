#include "cli/batch.h"

#include <nlohmann/json.hpp>
#include <string>

#include "cli/progress_line.h"
#include "report/evaluation.h"
#include "report/json_report.h"

namespace cli {

namespace {

using Traits = std::istream::traits_type;

// One line without its line feed; false at the end of the input. Of a line beyond the limit only
// the start is kept and tooLong is set.
bool readLine(std::streambuf& input, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    Traits::int_type c = input.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
        return false;
    }
    while (!Traits::eq_int_type(c, Traits::eof()) && Traits::to_char_type(c) != '\n') {
        if (line.size() < kMaxBatchLineBytes) {
            line.push_back(Traits::to_char_type(c));
        } else {
            tooLong = true;
        }
        c = input.sbumpc();
    }
    // A line may end in CR LF, as on Windows: the CR is part of its end, not of its text, so
    // that errors name the same bytes for both.
    if (!tooLong && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

nlohmann::ordered_json runLine(const BatchLineRunner& runner, const std::string& line,
                               const core::LockProgress& progress) {
    if (isBlank(line)) {
        throw report::InputError{"empty-line",
                                 "the line is empty; each line must hold one JSON object"};
    }
    nlohmann::json inputs;
    try {
        inputs = nlohmann::json::parse(line);
    } catch (const nlohmann::json::parse_error& error) {
        throw report::InputError{"invalid-json", "the line is not valid JSON (at byte " +
                                                     std::to_string(error.byte) + ")"};
    } catch (const nlohmann::json::out_of_range&) {
        throw report::InputError{"invalid-json",
                                 "the line holds a number beyond the range of a double"};
    }
    if (!inputs.is_object()) {
        throw report::InputError{"invalid-json", "the line must hold one JSON object"};
    }
    return runner(inputs, progress);
}

}  // namespace

int runBatch(report::Command command, std::istream& in, std::ostream& out, std::ostream& err,
             bool progressShown) {
    const BatchLineRunner runner = [command](const nlohmann::json& inputs,
                                             const core::LockProgress& progress) {
        return report::jsonReport(
            report::evaluate(report::readRequest(command, inputs, report::Naming::Key), progress));
    };
    return runBatch(runner, in, out, err, progressShown);
}

int runBatch(const BatchLineRunner& runner, std::istream& in, std::ostream& out, std::ostream& err,
             bool progressShown) {
    bool anyFailed = false;
    std::string line;
    bool tooLong = false;
    std::streambuf& input = *in.rdbuf();
    while (readLine(input, line, tooLong)) {
        nlohmann::ordered_json result;
        try {
            if (tooLong) {
                throw report::InputError{
                    "line-too-long",
                    "the line is longer than " + std::to_string(kMaxBatchLineBytes) + " bytes"};
            }
            ProgressLine progress(err, progressShown);
            result = runLine(runner, line, progress.callback());
        } catch (const report::InputError& error) {
            result = report::jsonError(error);
            anyFailed = true;
        }
        // Flushed line by line, so that a program feeding lines one at a time gets each answer.
        out << report::jsonLine(result) << '\n' << std::flush;
        if (!out) {
            err << "torvo-pll: cannot write the output\n";
            return 1;
        }
    }
    return anyFailed ? 1 : 0;
}

}  // namespace cli
