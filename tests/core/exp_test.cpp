#include "core/exp.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "core/exp_exact.h"
#include "tests/core/mpfr_exp.h"

// core::exp against MPFR's correctly rounded exponential, bit for bit.
//
// tests/data/exp_cases.json is shared with the browser build, which runs the same cases: a JSON
// array of {"x": "<the argument's exact decimal value, or Infinity / -Infinity>",
// "bits": "<the 16 hex digits of the correctly rounded e^x>"}. It holds the arguments whose e^x
// lies closest to a midpoint between two doubles and is written by bench/exp_cases.cpp.

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST(Exp, MatchesTheSharedTableOfHardCases) {
    std::ifstream file(TORVO_EXP_CASES);
    ASSERT_TRUE(file) << TORVO_EXP_CASES;
    const nlohmann::json cases = nlohmann::json::parse(file);
    ASSERT_FALSE(cases.empty());
    for (const nlohmann::json& entry : cases) {
        const std::string text = entry.at("x").get<std::string>();
        double x = 0.0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), x);
        ASSERT_TRUE(read.ec == std::errc{} && read.ptr == text.data() + text.size()) << text;
        const std::string bits = entry.at("bits").get<std::string>();
        EXPECT_EQ(bitsOf(core::exp(x)), std::stoull(bits, nullptr, 16)) << text;
    }
}

TEST(Exp, GivesTheLimitsAndExactValues) {
    struct Case {
        double x;
        double expected;
    };
    const Case cases[] = {
        {0.0, 1.0},
        {-0.0, 1.0},
        {std::numeric_limits<double>::denorm_min(), 1.0},
        {-std::numeric_limits<double>::denorm_min(), 1.0},
        {kInfinity, kInfinity},
        {-kInfinity, 0.0},
        {std::numeric_limits<double>::max(), kInfinity},
        {-std::numeric_limits<double>::max(), 0.0},
        {709.7827128933840, 0x1.fffffffffff2ap+1023},
        {709.7827128933841, kInfinity},
        {-745.1332191019411, std::numeric_limits<double>::denorm_min()},
        {-745.1332191019412, 0.0},
        {0x1p-53, 0x1.0000000000001p+0},  // just above the midpoint 1 + 2^-53
        {-0x1p-54, 1.0},                  // just above the midpoint 1 - 2^-54
        {-0x1.0000000000001p-54, 0x1.fffffffffffffp-1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bitsOf(core::exp(c.x)), bitsOf(c.expected)) << std::hexfloat << c.x;
    }
    EXPECT_TRUE(std::isnan(core::exp(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(core::exp(-std::numeric_limits<double>::quiet_NaN())));
}

// Arguments spread over the whole domain, the design's exponents and small magnitudes.
double randomArgument(std::mt19937_64& random, int kind) {
    std::uniform_real_distribution<double> wide(-745.2, 709.8);
    std::uniform_real_distribution<double> design(-0.6, 0.6);
    switch (kind % 3) {
        case 0:
            return wide(random);
        case 1:
            return design(random);
        default:
            return std::ldexp(design(random), -static_cast<int>(random() % 64));
    }
}

TEST(Exp, IsCorrectlyRoundedOnRandomArguments) {
    std::mt19937_64 random(1412);
    for (int i = 0; i < 60000; ++i) {
        const double x = randomArgument(random, i);
        ASSERT_EQ(bitsOf(core::exp(x)), bitsOf(mpfrExp(x))) << std::hexfloat << x;
    }
}

// The slow path decides only the rare hard cases when called through exp, so it is checked on
// its own too.
TEST(Exp, ExactPathIsCorrectlyRoundedOnRandomArguments) {
    std::mt19937_64 random(1413);
    for (int i = 0; i < 3000; ++i) {
        const double x = randomArgument(random, i);
        if (std::fabs(x) > 0x1p-54) {
            ASSERT_EQ(bitsOf(core::exactExp(x)), bitsOf(mpfrExp(x))) << std::hexfloat << x;
        }
    }
}

}  // namespace
