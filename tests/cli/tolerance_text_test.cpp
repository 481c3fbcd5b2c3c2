/*
 * Checks that a percentage text reads the same in the window's and page's field readers and on the
 * command line: the same texts accepted as the same numbers, the same texts refused with the same
 * words. Tolerances must lie from 0 to below 100, while the finder's --within range also takes
 * 100. Batch JSON numbers are held to the same tolerance range.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "cli_run.h"
#include "core/loop_inputs.h"

// A tolerance text is read in one place: the window's and the page's fields (readPercentField)
// and torvo-pll's --tol-r accept the same texts as the same numbers and refuse the same texts
// with the same words.

namespace {

struct ToleranceCase {
    const char* text;
    std::optional<double> percent;  // none: refused
};

// Surrounding spaces, one percent sign with or without a space, a plus sign and an exponent are
// accepted; 100, a negative, a doubled percent sign, words, nan, inf, hex and two numbers are
// refused.
const ToleranceCase kCases[] = {
    {"5", 5.0},
    {"0", 0.0},
    {"12.5", 12.5},
    {" 12.5 ", 12.5},
    {"5%", 5.0},
    {"5 %", 5.0},
    {"+2.5", 2.5},
    {"1e1", 10.0},
    {"99.999", 99.999},
    {"100", std::nullopt},
    {"-1", std::nullopt},
    {"", std::nullopt},
    {"%", std::nullopt},
    {"5%%", std::nullopt},
    {"five", std::nullopt},
    {"nan", std::nullopt},
    {"inf", std::nullopt},
    {"0x10", std::nullopt},
    {"5 5", std::nullopt},
};

TEST(ToleranceText, WindowPageAndProgramReadTheSameTexts) {
    for (const ToleranceCase& c : kCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        const core::FieldReading field = core::readPercentField(c.text);
        // field.value is empty exactly when the text is refused.
        ASSERT_EQ(field.value, c.percent);

        const CliRun run = runCli(
            {"analyse", "--osc", "8", "--refdv", "0", "--synr", "2", "--tol-r", c.text, "--json"});
        if (c.percent) {
            ASSERT_EQ(run.status, 0) << run.err;
            // The accepted number is echoed in the JSON inputs as tol_r.
            EXPECT_EQ(nlohmann::json::parse(run.out)["inputs"]["tol_r"], *c.percent);
        } else {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find("must be a percentage from 0 to below 100"), std::string::npos)
                << run.err;
            // The field reader's reason must carry the same wording as the command line's message.
            EXPECT_NE(field.reason.find("must be a percentage from 0 to below 100"),
                      std::string::npos);
        }
    }
}

TEST(ToleranceText, BatchNumbersHaveTheSameRange) {
    const CliRun run =
        runCli({"analyse", "--batch"}, R"({"osc": "8", "refdv": 0, "synr": 2, "tol_r": 99.5})"
                                       "\n"
                                       R"({"osc": "8", "refdv": 0, "synr": 2, "tol_r": 100})"
                                       "\n");
    // Splits at the first line end: line one, 99.5, must hold no error, and line two, 100, must
    // carry the range message.
    const std::size_t secondLine = run.out.find('\n') + 1;
    EXPECT_EQ(run.out.substr(0, secondLine).find("\"error\""), std::string::npos);
    EXPECT_NE(run.out.find("must be a percentage from 0 to below 100", secondLine),
              std::string::npos)
        << run.out;
}

}  // namespace

namespace {

// The finder's tolerance around its target takes 100 as well.
const ToleranceCase kWithinCases[] = {
    {"0.5", 0.5},         {" 2 % ", 2.0},     {"100", 100.0},      {"100.5", std::nullopt},
    {"-1", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt},
};

TEST(ToleranceText, FinderAndSolveReadTheSameWithin) {
    for (const ToleranceCase& c : kWithinCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        const core::FieldReading field = core::readWithinField(c.text);
        ASSERT_EQ(field.value, c.percent);

        const CliRun run =
            runCli({"solve", "--bus", "24", "--osc", "8", "--within", c.text, "--top", "1"});
        // Status 2 for a refused within text, 0 for an accepted one.
        EXPECT_EQ(run.status, c.percent ? 0 : 2) << run.err;
        if (!c.percent) {
            EXPECT_NE(run.err.find("must be a percentage from 0 to 100"), std::string::npos)
                << run.err;
        }
    }
}

}  // namespace
