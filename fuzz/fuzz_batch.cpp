// Arbitrary bytes as the standard input of torvo-pll's --batch, run in-process. The first byte
// picks the subcommand. Besides the sanitizers' checks: the status is 0 or 1, nothing goes to the
// error stream, every input line (a last line without its line feed included) gets exactly one
// output line, each a JSON object that is either a result or an {"error": {code, message}}, and
// the status is 1 exactly when some line failed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::array<const char*, 5> kSubcommands{"design", "analyse", "response", "transient",
                                                  "solve"};

std::size_t lineCount(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += c == '\n' ? 1 : 0;
    }
    return count + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

bool isError(const nlohmann::json& line) {
    if (!line.contains("error")) {
        return false;
    }
    const nlohmann::json& error = line["error"];
    check(line.size() == 1 && error.size() == 2);
    check(error["code"].is_string() && error["message"].is_string());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::vector<std::string> args{kSubcommands[data[0] % kSubcommands.size()], "--batch"};
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runTorvoPll(args, in, out, err);
    check(status == cli::kExitSuccess || status == cli::kExitFailure);
    check(err.str().empty());

    const std::string output = out.str();
    check(lineCount(output) == lineCount(input));
    check(output.empty() || output.back() == '\n');
    std::istringstream lines(output);
    std::string line;
    bool anyError = false;
    while (std::getline(lines, line)) {
        const nlohmann::json result = nlohmann::json::parse(line);
        check(result.is_object());
        if (isError(result)) {
            anyError = true;
        } else {
            check((result.contains("inputs") && result.contains("texts")) ||
                  (result.contains("target_mhz") && result.contains("candidates")));
        }
    }
    check(status == (anyError ? cli::kExitFailure : cli::kExitSuccess));
    return 0;
}
