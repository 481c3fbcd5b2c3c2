#include <cmath>
#include <cstdint>
#include <optional>

#include "core/design_report.h"

namespace core {

namespace {

constexpr std::uint64_t kMaxUnsignedLong = 0xFFFFFFFFu;  // the least any C implementation has

// What the registers make of the oscillator, in Hz.
struct Hertz {
    enum class Kind { Whole, Fractional, TooLarge } kind;
    std::uint64_t value;  // for Whole
};

// The exact value of oscillatorMHz · 10^6 · multiplier / divider, computed in integers from the
// float's own binary value, never from a rounded double. The float is M · 2^(e − 24) with a
// 24-bit integer M; multiplier ≤ 128 and divider ≤ 16 keep every product below 2^58.
Hertz exactHertz(float oscillatorMHz, int multiplier, int divider) {
    if (!std::isfinite(oscillatorMHz) || !(oscillatorMHz > 0.0f) || multiplier < 1 ||
        multiplier > 128 || divider < 1 || divider > 16) {
        return {Hertz::Kind::Fractional, 0};
    }
    int exponent = 0;
    const double fraction = std::frexp(static_cast<double>(oscillatorMHz), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    const int rightShift = 24 - exponent;
    if (rightShift <= 0) {
        return {Hertz::Kind::TooLarge, 0};  // the oscillator alone is over 2^23 MHz
    }
    const std::uint64_t numerator = mantissa * 1'000'000u * static_cast<std::uint64_t>(multiplier);
    // The numerator is below 2^51: a larger denominator leaves a positive value below 1.
    if (rightShift > 51) {
        return {Hertz::Kind::Fractional, 0};
    }
    const std::uint64_t denominator = static_cast<std::uint64_t>(divider) << rightShift;
    if (numerator % denominator != 0) {
        return {Hertz::Kind::Fractional, 0};
    }
    const std::uint64_t value = numerator / denominator;
    if (value > kMaxUnsignedLong) {
        return {Hertz::Kind::TooLarge, 0};
    }
    return {Hertz::Kind::Whole, value};
}

// The text safe on one line inside a C comment: backslash and double quote escaped, bytes outside
// printable ASCII as \xHH, a backslash between '*' and '/' in either order so that no comment
// ends or starts, and one between two '?' so that no trigraph forms.
std::string commentSafe(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string safe;
    char previous = '\0';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"' || (c == '/' && previous == '*') ||
            (c == '*' && previous == '/') || (c == '?' && previous == '?')) {
            safe += '\\';
            safe += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            safe += "\\x";
            safe += kHexDigits[byte >> 4];
            safe += kHexDigits[byte & 0xF];
        } else {
            safe += c;
        }
        previous = c;
    }
    return safe;
}

void appendFrequency(std::string& text, std::string_view name, const Hertz& hertz,
                     double megahertz) {
    switch (hertz.kind) {
        case Hertz::Kind::Whole:
            text += "#define ";
            text += name;
            text += ' ';
            text += std::to_string(hertz.value);
            text += "UL\n";
            return;
        case Hertz::Kind::Fractional:
            text += "/* ";
            text += name;
            text += ": ";
            text += formatFixed(megahertz * 1e6, 3);
            text += " Hz, not a whole number of hertz */\n";
            return;
        case Hertz::Kind::TooLarge:
            break;
    }
    text += "/* ";
    text += name;
    text += ": ";
    text += formatFixed(megahertz * 1e6, 0);
    text += " Hz, too large for an unsigned long */\n";
}

}  // namespace

std::string designCHeader(const DesignRecord& record) {
    const DesignInputs& inputs = record.inputs;
    const ResultTexts& texts = record.texts;
    const int divider = inputs.refdv + 1;
    const int multiplier = inputs.synr + 1;
    const float oscillator = inputs.oscillatorMHz;

    std::string text = "/* Clock generator registers and PLL loop filter, from ";
    text += programTitle();
    text += ".\n * Inputs: oscillator \"";
    text += commentSafe(record.oscillatorText);
    text += "\" MHz, REFDV ";
    text += std::to_string(inputs.refdv);
    text += ", SYNR ";
    text += std::to_string(inputs.synr);
    text += ",\n *         stability margin ";
    text += marginName(inputs.margin);
    text += ", resistor series ";
    text += seriesName(inputs.series);
    text += ".\n */\n#ifndef TORVO_PLL_CONFIG_H\n#define TORVO_PLL_CONFIG_H\n\n";

    text += "#define TORVO_PLL_REFDV " + std::to_string(inputs.refdv) + "u\n";
    text += "#define TORVO_PLL_SYNR " + std::to_string(inputs.synr) + "u\n\n";

    text +=
        "/* Frequencies in Hz: oscillator, reference (oscillator / (REFDV + 1)), VCO and CPU "
        "bus. */\n";
    appendFrequency(text, "TORVO_PLL_OSC_HZ", exactHertz(oscillator, 1, 1),
                    static_cast<double>(oscillator));
    appendFrequency(text, "TORVO_PLL_REF_HZ", exactHertz(oscillator, 1, divider),
                    record.clock.referenceMHz);
    appendFrequency(text, "TORVO_PLL_VCO_HZ", exactHertz(oscillator, 2 * multiplier, divider),
                    record.clock.vcoMHz);
    appendFrequency(text, "TORVO_PLL_BUS_HZ", exactHertz(oscillator, multiplier, divider),
                    record.clock.busMHz);

    text += "\n/* Loop filter between VDDPLL and XFC, R in series with C and Cp across both:\n";
    text += " *   R  = " + commentSafe(texts.rValue) + "\n";
    text += " *   C  = " + commentSafe(texts.cValue) + "\n";
    text += " *   Cp = " + commentSafe(texts.cpValue) + "\n";
    text += " * Approximate lock time: " + commentSafe(texts.lockValue) + " ms\n */\n\n";
    text += "#endif /* TORVO_PLL_CONFIG_H */\n";
    return text;
}

}  // namespace core
