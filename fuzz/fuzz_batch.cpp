// Arbitrary bytes as the standard input of torvo-pll's --batch, run in-process. The first byte
// picks the subcommand: design, analyse, response, transient, solve, lock or report, the last
// with --out-dir, a folder of its own made once per process and emptied before each run.
//
// A lock simulation can take seconds, so for lock and report only the first few lines are kept,
// and a line that is a JSON object simulates at most kMaxSpanSeconds: a longer or a missing span
// is set to it (the default span, three times the estimate, only runs here through lines that
// name a short one; fuzz_lock takes it).
//
// Besides the sanitizers' checks: the status is 0 or 1, nothing goes to the error stream, every
// input line (a last line without its line feed included) gets exactly one output line, each a
// JSON object that is either the subcommand's result or an {"error": {code, message}}, and the
// status is 1 exactly when some line failed. A report line's result is {"file": path}: the path
// is in the folder, the name is the design's (reportFileName) or that with "-N" before the
// extension, only of letters, digits, '.', '_' and '-', never starting with a dot, no two lines
// share one, and the folder holds exactly the files named, each a whole HTML document.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "cli/report_files.h"
#include "core/lock_fields.h"
#include "fuzz_require.h"
#include "report/request.h"

namespace {

using fuzz::require;

constexpr std::array<const char*, 7> kSubcommands{"design", "analyse", "response", "transient",
                                                  "solve",  "lock",    "report"};
constexpr std::size_t kMaxSimulatedLines = 4;
constexpr double kMaxSpanSeconds = 10e-6;
constexpr std::string_view kMaxSpanText = "10u";

std::size_t lineCount(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += c == '\n' ? 1 : 0;
    }
    return count + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// The span a line asks for, read as torvo-pll reads it; none when absent or refused.
std::optional<double> spanOf(const nlohmann::json& line) {
    const auto span = line.find("span");
    if (span == line.end()) {
        return std::nullopt;
    }
    const core::FieldReading reading =
        span->is_number()   ? core::readSpanValue(span->get<double>())
        : span->is_string() ? core::readSpanField(span->get_ref<const std::string&>())
                            : core::FieldReading{};
    return reading.value;
}

// A lock or report line that simulates at most kMaxSpanSeconds: the line as it stands when it is
// no JSON object, names a short span or one that is refused; else with the short span.
std::string withShortSpan(const std::string& line) {
    const std::string text = line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
    nlohmann::json inputs;
    try {
        inputs = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return line;
    }
    if (!inputs.is_object()) {
        return line;
    }
    const bool refused = inputs.contains("span") && !spanOf(inputs);
    if (refused || spanOf(inputs).value_or(kMaxSpanSeconds + 1.0) <= kMaxSpanSeconds) {
        return line;
    }
    inputs["span"] = kMaxSpanText;
    return inputs.dump();
}

std::string cheapInput(const std::string& input) {
    std::string cheap;
    std::istringstream lines(input);
    std::string line;
    for (std::size_t count = 0; count < kMaxSimulatedLines && std::getline(lines, line); ++count) {
        cheap += withShortSpan(line);
        cheap += lines.eof() ? "" : "\n";
    }
    return cheap;
}

bool isError(const nlohmann::json& line) {
    if (!line.contains("error")) {
        return false;
    }
    const nlohmann::json& error = line["error"];
    require(line.size() == 1 && error.size() == 2);
    require(error["code"].is_string() && error["message"].is_string());
    return true;
}

bool isResultOf(const std::string& subcommand, const nlohmann::json& result) {
    if (subcommand == "solve") {
        return result.contains("target_mhz") && result.contains("candidates");
    }
    if (subcommand == "report") {
        return result.size() == 1 && result.contains("file") && result["file"].is_string();
    }
    const bool design = result.contains("inputs") && result.contains("texts");
    return design &&
           (subcommand != "lock" || (result.contains("lock_time_s") && result.contains("events")));
}

// The folder report --batch writes into: one for the whole process, emptied before each run and
// removed when the process ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzz-batch-reports-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& reportFolder() {
    static const ScratchFolder folder;
    return folder.path();
}

void emptyReportFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(reportFolder())) {
        std::filesystem::remove_all(entry.path());
    }
}

bool isSafeName(std::string_view name) {
    constexpr std::string_view kAllowed =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
    return !name.empty() && name[0] != '.' && name.find_first_not_of(kAllowed) == name.npos;
}

// The design's own name, or that with "-N" (N from 2) before the extension.
bool isNameOf(const std::string& name, const std::string& line) {
    nlohmann::json inputs =
        nlohmann::json::parse(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    for (const std::string_view key : report::kReportTextKeys) {
        inputs.erase(std::string(key));
    }
    const std::string first = cli::reportFileName(
        report::readRequest(report::Command::Report, inputs, report::Naming::Key));
    if (name == first) {
        return true;
    }
    const std::string stem = first.substr(0, first.size() - 5) + "-";
    if (!name.starts_with(stem) || !name.ends_with(".html")) {
        return false;
    }
    const std::string copy = name.substr(stem.size(), name.size() - stem.size() - 5);
    return !copy.empty() && copy[0] != '0' && copy.find_first_not_of("0123456789") == copy.npos &&
           copy != "1";
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The files report --batch wrote, one a line that succeeded, against what the folder holds.
void checkReportFiles(const std::vector<std::string>& files) {
    std::set<std::string> named;
    for (const std::string& file : files) {
        const std::filesystem::path path(file);
        require(path.parent_path() == reportFolder());
        const std::string name = path.filename().string();
        require(isSafeName(name) && named.insert(name).second);
        const std::string html = fileText(path);
        require(html.starts_with("<!DOCTYPE html>\n") && html.ends_with("</html>\n"));
    }
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(reportFolder())) {
        present.insert(entry.path().filename().string());
    }
    require(present == named);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string subcommand = kSubcommands[data[0] % kSubcommands.size()];
    const bool simulates = subcommand == "lock" || subcommand == "report";
    std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    if (simulates) {
        input = cheapInput(input);
    }
    std::vector<std::string> args{subcommand, "--batch"};
    if (subcommand == "report") {
        emptyReportFolder();
        args.insert(args.end(), {"--out-dir", reportFolder().string()});
    }
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runTorvoPll(args, in, out, err);
    require(status == cli::kExitSuccess || status == cli::kExitFailure);
    require(err.str().empty());

    const std::string output = out.str();
    require(lineCount(output) == lineCount(input));
    require(output.empty() || output.back() == '\n');
    std::istringstream inputLines(input);
    std::istringstream outputLines(output);
    std::string inputLine;
    std::string outputLine;
    bool anyError = false;
    std::vector<std::string> files;
    while (std::getline(outputLines, outputLine) && std::getline(inputLines, inputLine)) {
        const nlohmann::json result = nlohmann::json::parse(outputLine);
        require(result.is_object());
        if (isError(result)) {
            anyError = true;
            continue;
        }
        require(isResultOf(subcommand, result));
        if (subcommand == "report") {
            files.push_back(result["file"].get<std::string>());
            require(isNameOf(std::filesystem::path(files.back()).filename().string(), inputLine));
        }
    }
    require(status == (anyError ? cli::kExitFailure : cli::kExitSuccess));
    if (subcommand == "report") {
        checkReportFiles(files);
    }
    return 0;
}
