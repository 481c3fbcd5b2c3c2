/*
 * Turns doubles into display texts. formatQuantity scales frequencies and times by an SI prefix
 * picked from the decimal exponent and prints four significant digits, with a second pass when
 * rounding reaches a fourth integer digit. siPrefixFor hands the same prefix choice to callers
 * that scale whole axes. formatPartValue does its scaling on the digit string that std::to_chars
 * prints rather than by dividing the value. All three share the one prefix table, and its rising
 * order is what the prefix search depends on.
 */
#include "ui/engineering_units.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSignificantDigits = 4;
// std::to_chars is asked for kPartDigits - 1 decimals because its scientific form puts one digit
// before the point.
constexpr int kPartDigits = 15;

struct PrefixEntry {
    int exponent;
    // UTF-16, so that QString::fromUtf16 can take the symbol directly.
    const char16_t* symbol;
};

// Must stay sorted by rising exponent, because prefixIndexFor keeps the last entry that does not
// exceed the exponent.
constexpr std::array<PrefixEntry, 8> kPrefixes{{
    {-12, u"p"},
    {-9, u"n"},
    {-6, u"µ"},
    {-3, u"m"},
    {0, u""},
    {3, u"k"},
    {6, u"M"},
    {9, u"G"},
}};

// Scans the whole table and keeps the last match. An exponent of 4 (39350) gives index 5, "k".
// Anything below -12 falls back to index 0, "p", and anything above 9 stays at "G".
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
    // 39350 gives 4 and 0.5 gives -1. Zero, negative values and NaN fail the test and give 0,
    // which means no prefix.
    return magnitude > 0.0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
}

// Decimals that give `digits` significant digits to a number of this magnitude, never negative.
int decimalsFor(double magnitude, int digits) {
    // 39.35 has exponent 1, so 4 - 1 - 1 = 2 decimals; 1000 has exponent 3, so 0 decimals.
    return std::max(0, digits - 1 - decimalExponentOf(magnitude));
}

// The magnitude a number shows with `digits` significant digits: 999.96 shows as 1000.
double roundedMagnitude(double value, int digits) {
    return std::abs(QString::number(value, 'g', digits).toDouble());
}

QString withPrefix(double value, const QString& unit) {
    // The prefix is chosen from the absolute value and the sign stays in the mantissa, so -39350
    // prints "-39.35 kHz". A value of 0 takes no prefix and prints "0.000" followed by the unit.
    int index = prefixIndexFor(decimalExponentOf(std::abs(value)));
    double mantissa = value / std::pow(10.0, kPrefixes[index].exponent);
    double shown = roundedMagnitude(mantissa, kSignificantDigits);
    // Rounding can carry into a fourth integer digit (999.96 kHz): that is 1.000 MHz.
    if (shown >= 1000.0 && index + 1 < static_cast<int>(kPrefixes.size())) {
        ++index;
        mantissa = value / std::pow(10.0, kPrefixes[index].exponent);
        shown = roundedMagnitude(mantissa, kSignificantDigits);
    }
    // The decimals come from the rounded magnitude, while the text comes from the unrounded
    // mantissa. After the carry for 999.96 kHz, the mantissa is 0.99996 and the rounded value is
    // 1.0, which gives 3 decimals and "1.000 MHz".
    return QString::number(mantissa, 'f', decimalsFor(shown, kSignificantDigits)) + u' ' +
           QString::fromUtf16(kPrefixes[index].symbol) + unit;
}

}  // namespace

QString formatQuantity(double value, DisplayUnit unit) {
    // NaN and infinities are caught before any log10 or prefix lookup.
    if (!std::isfinite(value)) {
        return QStringLiteral("n/a");
    }
    switch (unit) {
        case DisplayUnit::Hertz:
            return withPrefix(value, QStringLiteral("Hz"));
        case DisplayUnit::Seconds:
            return withPrefix(value, QStringLiteral("s"));
        case DisplayUnit::Degrees:
            return QString::number(value, 'f', 1) + u'°';
        case DisplayUnit::Decibels:
            return QString::number(value, 'f', 2) + QStringLiteral(" dB");
        case DisplayUnit::Percent:
            return QString::number(value, 'f', 1) + QStringLiteral(" %");
        case DisplayUnit::Plain:
            break;
    }
    // Plain values: 203.3 gets 4 - 1 - 2 = 1 decimal; 0.86034 has exponent -1, gets 4 decimals and
    // prints "0.8603".
    return QString::number(
        value, 'f', decimalsFor(roundedMagnitude(value, kSignificantDigits), kSignificantDigits));
}

SiPrefix siPrefixFor(double magnitude) {
    // 39350 returns factor 1000 and "k"; 0 returns factor 1 and no symbol. Unlike withPrefix,
    // there is no rounding carry here.
    const PrefixEntry& prefix = kPrefixes[prefixIndexFor(decimalExponentOf(std::abs(magnitude)))];
    return {std::pow(10.0, prefix.exponent), QString::fromUtf16(prefix.symbol)};
}

QString formatPartValue(double value, core::Quantity quantity) {
    const QString unit =
        quantity == core::Quantity::Resistance ? QStringLiteral("Ω") : QStringLiteral("F");
    // Zero and negative values return "n/a", so the digit handling below only ever sees a positive
    // finite number.
    if (!std::isfinite(value) || value <= 0.0) {
        return QStringLiteral("n/a");
    }
    // "d.dddddddddddddde-xx": the digits and the decimal exponent of the leading digit.
    std::array<char, 32> buffer{};
    // 32 characters hold the 15 digits, the point and an exponent of up to three digits. For 5100
    // this prints "5.10000000000000e+03".
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, kPartDigits - 1);
    const std::string scientific(buffer.data(), written.ptr);
    const std::size_t exponentAt = scientific.find('e');
    // Drops the point: "510000000000000", with exponent 3.
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, exponentAt - 2);
    const int exponent = std::atoi(scientific.c_str() + exponentAt + 1);
    // Strips trailing zeros, which leaves "51", but always keeps at least one digit.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    const PrefixEntry& prefix = kPrefixes[prefixIndexFor(exponent)];
    // The number of digits before the point once the prefix is applied. For 5100 the prefix is
    // "k", so 3 - 3 + 1 = 1 and the text becomes "5" + ".1", giving "5.1 kΩ".
    const int integerDigits = exponent - prefix.exponent + 1;
    std::string number;
    // This only happens below "p": 2.2e-14 gives -14 + 12 + 1 = -1, which becomes "0.0" + "22" =
    // "0.022 pF".
    if (integerDigits <= 0) {
        number = "0." + std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
    } else {
        const auto split = static_cast<std::size_t>(integerDigits);
        // Pads when the prefix leaves more integer places than there are digits. For 220e-12 the
        // digits are "22" and the exponent is -10, so with "p" there are 3 integer places and the
        // text becomes "220 pF".
        if (digits.size() < split) {
            digits.append(split - digits.size(), '0');
        }
        number = digits.substr(0, split);
        if (digits.size() > split) {
            number += '.' + digits.substr(split);
        }
    }
    return QString::fromStdString(number) + u' ' + QString::fromUtf16(prefix.symbol) + unit;
}
