/*
 * Turns the loop analysis's numbers into the strings people see. Hertz and seconds go through
 * withPrefix, which picks an entry of the kPrefixes table by the value's decimal exponent and
 * shows four significant digits. Other units get fixed decimals, and part values are built from
 * the digits of their scientific text. The remaining functions join these strings into the design
 * summary, plot markers and pointer readouts.
 */
#include "core/analysis_texts.h"

#include "core/decimal_prefix.h"
#include "core/design_report.h"
#include "core/number_conversion.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace core {

namespace {

constexpr int kSignificantDigits = 4;
// Fifteen significant digits: scientificText is asked for one digit before the point and fourteen
// after it.
constexpr int kPartDigits = 15;

constexpr std::span<const DecimalPrefix> kPrefixes = decimalPrefixes(-12, 9);

// presentationOf indexes this array by the Figure's enum value, so the entries must stay in the
// enum's order.
constexpr std::array<FigurePresentation, kFigureCount> kPresentation{{
    {Figure::NaturalFrequency, "Natural frequency fn", DisplayUnit::Hertz},
    {Figure::DampingRatio, "Damping ratio ζ", DisplayUnit::Plain},
    {Figure::Crossover, "Crossover fc", DisplayUnit::Hertz},
    {Figure::PhaseMargin, "Phase margin", DisplayUnit::Degrees},
    {Figure::ClosedLoopBandwidth, "Bandwidth (−3 dB)", DisplayUnit::Hertz},
    {Figure::Peaking, "Peaking", DisplayUnit::Decibels},
    {Figure::Overshoot, "Overshoot", DisplayUnit::Percent},
    {Figure::SettlingTime, "Settling time (1 %)", DisplayUnit::Seconds},
    {Figure::GardnerRatio, "Sampling ratio (below 0.5)", DisplayUnit::Plain},
    {Figure::ReferenceToCrossover, "fref / fc", DisplayUnit::Plain},
}};

// Keeps the last entry whose exponent is at most decimalExponent, and 0, the first entry, when
// none is. 39350 Hz has exponent 4 and lands on k, as in "39.35 kHz".
int prefixIndexFor(int decimalExponent) {
    int index = 0;
    for (std::size_t i = 0; i < kPrefixes.size(); ++i) {
        if (kPrefixes[i].exponent <= decimalExponent) {
            index = static_cast<int>(i);
        }
    }
    return index;
}

int decimalExponentOf(double magnitude) {
    // Zero, negative values and NaN all give exponent 0. 999.96 gives floor(2.99998) = 2.
    return magnitude > 0.0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
}

// Decimals that give `digits` significant digits to a number of this magnitude, never negative.
int decimalsFor(double magnitude, int digits) {
    // 39.35 has exponent 1, so 4 - 1 - 1 = 2 decimals. 1000 has exponent 3 and gets 0 decimals.
    return std::max(0, digits - 1 - decimalExponentOf(magnitude));
}

// The magnitude a number shows with `digits` significant digits: 999.96 shows as 1000.
double roundedMagnitude(double value, int digits) {
    // Reading back the text rounded to `digits` digits shows any carry that the unrounded value
    // hides. If the read fails, the magnitude stays 0.
    const std::string text = generalText(value, digits);
    double rounded = 0.0;
    readDecimal(text.data(), text.data() + text.size(), rounded);
    return std::abs(rounded);
}

std::string fixed(double value, int decimals) {
    return fmt::format("{:.{}f}", value, decimals);
}

std::string withPrefix(double value, std::string_view unit) {
    int index = prefixIndexFor(decimalExponentOf(std::abs(value)));
    // The digit count comes from the rounded mantissa, but the unrounded mantissa is what gets
    // formatted. 9.9996 kHz rounds to 10.00, so decimalsFor gives 2 decimals and the text is
    // "10.00 kHz" rather than "10.000 kHz".
    double mantissa = value / std::pow(10.0, kPrefixes[index].exponent);
    double shown = roundedMagnitude(mantissa, kSignificantDigits);
    // Rounding can carry into a fourth integer digit (999.96 kHz): that is 1.000 MHz.
    if (shown >= 1000.0 && index + 1 < static_cast<int>(kPrefixes.size())) {
        // 999960 Hz: mantissa 999.96 in k rounds to 1000, so it moves to the next prefix. There
        // 0.99996 rounds to 1.000, which gives 3 decimals and "1.000 MHz". At the table's last
        // prefix the four-digit value stays.
        ++index;
        mantissa = value / std::pow(10.0, kPrefixes[index].exponent);
        shown = roundedMagnitude(mantissa, kSignificantDigits);
    }
    return fixed(mantissa, decimalsFor(shown, kSignificantDigits)) + " " +
           std::string(kPrefixes[index].symbol) + std::string(unit);
}

}  // namespace

std::string quantityText(double value, DisplayUnit unit) {
    if (!std::isfinite(value)) {
        return "n/a";
    }
    switch (unit) {
        case DisplayUnit::Hertz:
            return withPrefix(value, "Hz");
        case DisplayUnit::Seconds:
            return withPrefix(value, "s");
        case DisplayUnit::Degrees:
            return fixed(value, 1) + "°";
        case DisplayUnit::Decibels:
            return fixed(value, 2) + " dB";
        case DisplayUnit::Percent:
            return fixed(value, 1) + " %";
        case DisplayUnit::Plain:
            break;
    }
    // Plain values get four significant digits with no prefix: 0.86031 has exponent -1 and shows
    // "0.8603", while 203.27 shows "203.3".
    return fixed(value,
                 decimalsFor(roundedMagnitude(value, kSignificantDigits), kSignificantDigits));
}

SiPrefix siPrefixFor(double magnitude) {
    // Chooses the prefix as withPrefix does but without its rounding carry, so 999.96 kHz stays in
    // k here.
    const DecimalPrefix& prefix = kPrefixes[prefixIndexFor(decimalExponentOf(std::abs(magnitude)))];
    return {std::pow(10.0, prefix.exponent), prefix.symbol};
}

std::string partValueText(double value, Quantity quantity) {
    // Any quantity other than Resistance is shown in farads.
    const std::string_view unit = quantity == Quantity::Resistance ? "Ω" : "F";
    if (!std::isfinite(value) || value <= 0.0) {
        return "n/a";
    }
    // "d.dddddddddddddde-xx": the digits and the decimal exponent of the leading digit.
    const std::string scientific = scientificText(value, kPartDigits - 1);
    const std::size_t exponentAt = scientific.find('e');
    // The digits and exponent are read from the text. 5100 gives "5.10000000000000e+03", so the
    // digits are "510000000000000" and the exponent is 3. After trailing zeros are trimmed this
    // becomes "51".
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, exponentAt - 2);
    const int exponent = std::atoi(scientific.c_str() + exponentAt + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    const DecimalPrefix& prefix = kPrefixes[prefixIndexFor(exponent)];
    // How many digits stand before the point under the chosen prefix. 5100 with k: 3 - 3 + 1 = 1,
    // giving "5.1 kΩ". 5e-14 lies below p, so -14 + 12 + 1 = -1, giving "0." + "0" + "5" = "0.05
    // pF".
    const int integerDigits = exponent - prefix.exponent + 1;
    std::string number;
    if (integerDigits <= 0) {
        number = "0." + std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
    } else {
        const auto split = static_cast<std::size_t>(integerDigits);
        if (digits.size() < split) {
            // Pads with zeros when the integer part needs more places than there are digits:
            // 220e-12 has digits "22" and 3 places, which gives "220 pF".
            digits.append(split - digits.size(), '0');
        }
        number = digits.substr(0, split);
        if (digits.size() > split) {
            number += '.' + digits.substr(split);
        }
    }
    return number + " " + std::string(prefix.symbol) + std::string(unit);
}

const FigurePresentation& presentationOf(Figure figure) {
    return kPresentation[static_cast<std::size_t>(figure)];
}

std::string analysedDesignText(std::string_view oscillatorText, const DesignInputs& inputs,
                               const ClockFrequencies& clock, const ResultTexts& texts) {
    return fmt::format(
        "{} MHz oscillator, REFDV {}, SYNR {}: reference {}, loop division {}, bus {} MHz; {} "
        "margin, {} series.\nDesigned: R {}, C {}, Cp {}; calculator's lock time {} ms.",
        oscillatorText, inputs.refdv, inputs.synr,
        quantityText(clock.referenceMHz * 1e6, DisplayUnit::Hertz), clock.loopDivision,
        texts.busFreq, marginName(inputs.margin), seriesName(inputs.series), texts.rValue,
        texts.cValue, texts.cpValue, texts.lockValue);
}

double stepTimeSpanSeconds(const LoopFigures& figures, double lockTimeSeconds) {
    constexpr double kMaxStretch = 10.0;
    // Settling time 34.39 µs gives a response span of 51.585 µs. A 200 µs lock time gives 220 µs,
    // which is within ten times that span and is used. A 1 ms lock time gives 1.1 ms, which is
    // beyond it, so the response span stays. A lock time shorter than the response also keeps the
    // response span.
    const double response = 1.5 * figures.settlingTimeSeconds;
    const double withLockTime = 1.1 * lockTimeSeconds;
    return withLockTime > response && withLockTime <= kMaxStretch * response ? withLockTime
                                                                             : response;
}

std::string bodeMarkersText(const LoopFigures& figures) {
    return "Crossover " + quantityText(figures.crossoverHz, DisplayUnit::Hertz) +
           ", phase margin " + quantityText(figures.phaseMarginDeg, DisplayUnit::Degrees);
}

std::string stepMarkersText(const LoopFigures& figures, std::string_view lockTimeText,
                            bool lockTimeBeyondAxis) {
    return "Settling time " + quantityText(figures.settlingTimeSeconds, DisplayUnit::Seconds) +
           "; calculator's lock time " + std::string(lockTimeText) +
           (lockTimeBeyondAxis ? ", beyond the time axis" : "");
}

std::string bodeReadoutText(double hz, double openLoopDb, double openLoopPhaseDeg) {
    return quantityText(hz, DisplayUnit::Hertz) + ": " +
           quantityText(openLoopDb, DisplayUnit::Decibels) + ", " +
           quantityText(openLoopPhaseDeg, DisplayUnit::Degrees);
}

std::string stepReadoutText(double seconds, double output) {
    // The step output is a plain ratio with four significant digits, as in "1.012".
    return quantityText(seconds, DisplayUnit::Seconds) + ": " +
           quantityText(output, DisplayUnit::Plain);
}

}  // namespace core
