// Writes tests/data/exp_cases.json: arguments of exp whose exact result lies closest to a midpoint
// between two doubles, found among many random arguments with MPFR, with arguments whose results
// are known to lie extremely close to one, with their correctly rounded results.
//
//     torvo_exp_cases > tests/data/exp_cases.json
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/core/mpfr_exp.h"

namespace {

constexpr mpfr_prec_t kPrecision = 320;

struct Case {
    double x;
    double distance;  // of the exact result from the nearest midpoint, in units of its last place
};

double midpointDistance(double x) {
    mpfr_t exact;
    mpfr_init2(exact, kPrecision);
    mpfr_set_d(exact, x, MPFR_RNDN);
    mpfr_exp(exact, exact, MPFR_RNDN);
    // Scaled so that a unit in the last place of the result is 1.
    const long exponent = std::max(mpfr_get_exp(exact), -1021L);
    mpfr_mul_2si(exact, exact, 53 - exponent, MPFR_RNDN);
    mpfr_t fraction;
    mpfr_init2(fraction, kPrecision);
    mpfr_frac(fraction, exact, MPFR_RNDN);
    const double distance = std::fabs(mpfr_get_d(fraction, MPFR_RNDN) - 0.5);
    mpfr_clears(exact, fraction, nullptr);
    return distance;
}

// The `count` arguments drawn from `draw` whose results lie closest to a midpoint.
template <typename Draw>
std::vector<double> closestOf(int tries, std::size_t count, Draw draw) {
    std::vector<Case> best;
    for (int i = 0; i < tries; ++i) {
        const double x = draw();
        best.push_back({x, midpointDistance(x)});
        if (best.size() > 4 * count) {
            std::nth_element(best.begin(), best.begin() + static_cast<long>(count), best.end(),
                             [](const Case& a, const Case& b) { return a.distance < b.distance; });
            best.resize(count);
        }
    }
    std::sort(best.begin(), best.end(),
              [](const Case& a, const Case& b) { return a.distance < b.distance; });
    best.resize(std::min(best.size(), count));
    std::vector<double> arguments;
    for (const Case& c : best) {
        arguments.push_back(c.x);
    }
    return arguments;
}

// The exact decimal value of a double, which every correct reader reads back to it.
std::string exactDecimal(double x) {
    if (std::isinf(x)) {
        return x > 0 ? "Infinity" : "-Infinity";
    }
    std::vector<char> buffer(1200);
    std::snprintf(buffer.data(), buffer.size(), "%.1100f", x);
    std::string text(buffer.data());
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

int main() {
    std::mt19937_64 random(20261217);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::vector<double> arguments;
    const auto take = [&arguments](const std::vector<double>& more) {
        arguments.insert(arguments.end(), more.begin(), more.end());
    };
    // The design's exponents, (60 - f) / (-100) and its negation for a VCO up to 100 MHz.
    take(closestOf(400000, 100, [&] { return uniform(-0.6, 0.6); }));
    // The whole domain, with overflow and the subnormal results at its ends.
    take(closestOf(400000, 100, [&] { return uniform(-745.2, 709.8); }));
    take(closestOf(100000, 30, [&] { return uniform(-745.2, -708.3); }));
    take(closestOf(100000, 20, [&] { return uniform(709.0, 709.8); }));
    // Small arguments of every magnitude.
    take(closestOf(200000, 50, [&] {
        return std::ldexp(uniform(-1.0, 1.0), -static_cast<int>(random() % 54));
    }));
    // e^x = 1 + x + x^2/2 + ...: when 1 + x is itself a midpoint, x^2/2 is all that decides.
    for (int odd = 1; odd < 80; odd += 2) {
        arguments.push_back(std::ldexp(odd, -53));
        arguments.push_back(-std::ldexp(odd, -54));
    }
    for (const double x :
         {0x1p-54, -0x1p-54, -0x1.0000000000001p-54, 0x1.fffffffffffffp-55, 709.782712893384,
          709.7827128933841, -745.1332191019411, -745.1332191019412, -708.3964185322641,
          -708.3964185322642, -744.4400719213812, 7.5417527749959590085206221e-10, 0.0, -0.0,
          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(),
          -std::numeric_limits<double>::max()}) {
        arguments.push_back(x);
    }

    std::printf("[\n");
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const double x = arguments[i];
        std::printf("{\"x\": \"%s\", \"bits\": \"%016" PRIx64 "\"}%s\n", exactDecimal(x).c_str(),
                    std::bit_cast<std::uint64_t>(mpfrExp(x)), i + 1 < arguments.size() ? "," : "");
    }
    std::printf("]\n");
}
