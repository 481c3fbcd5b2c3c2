#include "core/design_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/decimal_prefix.h"
#include "core/lock_simulation.h"
#include "core/loop_analysis.h"
#include "core/number_conversion.h"

namespace core {

namespace {

// Enough to compare two designs, short enough to read aloud.
constexpr int kSignificantDigits = 4;

// Labels end here, so that the values form a column in a fixed-width font.
constexpr std::size_t kValueColumn = 24;

// A finite value rounded once to kSignificantDigits: its digits without sign or point, and the
// decimal exponent of the first digit.
struct RoundedDecimal {
    bool negative;
    std::string digits;
    int exponent;
};

RoundedDecimal roundToSignificant(double value) {
    const std::string written = scientificText(value, kSignificantDigits - 1);
    const std::string_view text = written;
    RoundedDecimal rounded{text.front() == '-', {}, 0};
    const std::size_t mark = text.find('e');
    for (const char c : text.substr(0, mark)) {
        if (c >= '0' && c <= '9') {
            rounded.digits += c;
        }
    }
    std::string_view exponent = text.substr(mark + 1);
    if (exponent.front() == '+') {
        exponent.remove_prefix(1);
    }
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), rounded.exponent);
    return rounded;
}

// The digits with the point after `integerDigits` of them (zeros filled in on either side), and
// no trailing zeros after the point.
std::string placePoint(const RoundedDecimal& rounded, int integerDigits) {
    std::string digits = rounded.digits;
    if (integerDigits <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }
    const auto integerCount = static_cast<std::size_t>(integerDigits);
    if (digits.size() < integerCount) {
        digits.append(integerCount - digits.size(), '0');
    }
    std::string text = digits.substr(0, integerCount);
    std::string fraction = digits.substr(integerCount);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    if (rounded.negative && text.find_first_not_of("0.") != std::string::npos) {
        text.insert(0, 1, '-');
    }
    return text;
}

// "0.8603", "55.12", "12.5": four significant digits without an exponent.
std::string plainText(double value) {
    if (value == 0.0) {
        return "0";
    }
    const RoundedDecimal rounded = roundToSignificant(value);
    return placePoint(rounded, rounded.exponent + 1);
}

// "24.41 kHz", "85.3 µs": four significant digits with the SI prefix that puts the number
// between 1 and 1000, where there is one.
std::string engineeringText(double value, std::string_view unit) {
    const RoundedDecimal rounded =
        value == 0.0 ? RoundedDecimal{false, "0", 0} : roundToSignificant(value);
    const int wanted = static_cast<int>(std::floor(rounded.exponent / 3.0)) * 3;
    const int exponent =
        std::clamp(wanted, kDecimalPrefixes.front().exponent, kDecimalPrefixes.back().exponent);
    const auto prefix =
        std::find_if(kDecimalPrefixes.begin(), kDecimalPrefixes.end(),
                     [exponent](const DecimalPrefix& p) { return p.exponent == exponent; });
    std::string text = placePoint(rounded, rounded.exponent - exponent + 1);
    text += ' ';
    text += prefix->symbol;
    text += unit;
    return text;
}

struct FigureLine {
    std::string_view label;
    double LoopFigures::*value;
    std::string_view unit;
    bool prefixed;  // with an SI prefix; otherwise the unit follows the number as it stands
};

constexpr std::array<FigureLine, 10> kFigureLines{{
    {"Natural frequency", &LoopFigures::naturalFrequencyHz, "Hz", true},
    {"Damping ratio", &LoopFigures::dampingRatio, "", false},
    {"Crossover frequency", &LoopFigures::crossoverHz, "Hz", true},
    {"Phase margin", &LoopFigures::phaseMarginDeg, "°", false},
    {"Closed-loop bandwidth", &LoopFigures::closedLoopBandwidthHz, "Hz", true},
    {"Closed-loop peaking", &LoopFigures::peakingDb, " dB", false},
    {"Step overshoot", &LoopFigures::overshootPct, " %", false},
    {"Settling time (1 %)", &LoopFigures::settlingTimeSeconds, "s", true},
    {"Gardner ratio", &LoopFigures::gardnerRatio, " (stable below 1)", false},
    {"Reference / crossover", &LoopFigures::referenceToCrossover, "", false},
}};

// A figure the analysis could not give (NaN) is "n/a".
std::string figureText(double value, const FigureLine& line) {
    if (!std::isfinite(value)) {
        return "n/a";
    }
    if (line.prefixed) {
        return engineeringText(value, line.unit);
    }
    std::string text = plainText(value);
    text += line.unit;
    return text;
}

void appendLine(std::string& text, std::string_view label, std::string_view value) {
    text += label;
    text += ':';
    text.append(kValueColumn - std::min(kValueColumn - 1, label.size() + 1), ' ');
    text += value;
    text += '\n';
}

std::string withUnit(std::string_view number, std::string_view unit) {
    std::string text(number);
    text += unit;
    return text;
}

// The designed parts' lock from power-up with the simulation's default settings, run to its end
// as torvo-pll lock runs it: the figure, or the simulation's own words for why there is none.
std::string simulatedLockText(const DesignRecord& record, const LockProgress& progress) {
    LockInputs inputs = lockInputsOf(record.clock, record.design);
    inputs.collectTrajectory = false;
    const LockResult lock = simulateLock(inputs, progress);
    if (lock.end == LockEnd::Refused) {
        return "not simulated: " + std::string(lock.lockReason);
    }
    if (!lock.lockTimeSeconds) {
        return std::string(lock.lockReason);
    }
    return engineeringText(*lock.lockTimeSeconds, "s") + " from power-up";
}

}  // namespace

std::string_view marginName(StabilityMargin margin) {
    switch (margin) {
        case StabilityMargin::Low:
            return "Low";
        case StabilityMargin::Medium:
            return "Medium";
        case StabilityMargin::High:
            break;
    }
    return "High";
}

std::string_view seriesName(ResistorSeries series) {
    return series == ResistorSeries::E12 ? "E12" : "E24";
}

std::string_view programTitle() {
    return "Torvo PLL Filter " TORVO_PROGRAM_VERSION;
}

std::string designSummary(const DesignRecord& record) {
    return designSummary(record, {});
}

std::string designSummary(const DesignRecord& record, const LockProgress& progress) {
    const DesignInputs& inputs = record.inputs;
    const ResultTexts& texts = record.texts;
    std::string text;
    text += programTitle();
    text += ": PLL loop filter design\n\n";

    appendLine(text, "Oscillator frequency", withUnit(record.oscillatorText, " MHz"));
    appendLine(text, "REFDV", std::to_string(inputs.refdv));
    appendLine(text, "SYNR", std::to_string(inputs.synr));
    appendLine(text, "CPU bus frequency", withUnit(texts.busFreq, " MHz"));
    appendLine(text, "Reference frequency",
               withUnit(formatFixed(record.clock.referenceMHz, 3), " MHz"));
    appendLine(text, "VCO frequency", withUnit(formatFixed(record.clock.vcoMHz, 3), " MHz"));
    appendLine(text, "Stability margin", marginName(inputs.margin));
    appendLine(text, "Resistor series", seriesName(inputs.series));

    text += "\nLoop filter between VDDPLL and XFC (R in series with C, Cp across both):\n";
    appendLine(text, "R", texts.rValue);
    appendLine(text, "C", texts.cValue);
    appendLine(text, "Cp", texts.cpValue);
    appendLine(text, "Approximate lock time", withUnit(texts.lockValue, " ms"));
    appendLine(text, "Simulated lock time", simulatedLockText(record, progress));

    const LoopFigures figures = analyseLoop(loopParametersOf(record.clock, record.design));
    text += "\nLoop analysis of these parts at their nominal values:\n";
    for (const FigureLine& line : kFigureLines) {
        appendLine(text, line.label, figureText(figures.*line.value, line));
    }
    const std::vector<LoopWarning> warnings = loopWarnings(figures);
    if (warnings.empty()) {
        appendLine(text, "Warnings", "none");
    }
    for (const LoopWarning warning : warnings) {
        appendLine(text, "Warning", warningMessage(warning));
    }
    return text;
}

}  // namespace core
