/*
 * Reads the settings' text fields and checks them. Each reader gives either a value or a reason,
 * and fieldProblem joins the field's name, the text and that reason into the message shown. Parts
 * are parsed as engineering values, and each parse error is mapped to its own reason. Percent
 * fields have two ranges: tolerances from 0 up to but excluding 100, and "within" limits from 0 to
 * 100 inclusive. A trimming helper and a plain-number helper serve both kinds of field.
 */
#include "core/loop_inputs.h"

#include <cmath>

#include "core/number_conversion.h"

namespace core {

namespace {

// At 100 % a part at its lower end would vanish.
constexpr double kMaxTolerancePct = 100.0;
// The reason follows the field's name and its quoted text in fieldProblem's message.
constexpr std::string_view kPercentReason = "must be a percentage from 0 to below 100.";
// A target met anywhere within 100 % of itself is met by every register pair.
constexpr double kMaxWithinPct = 100.0;
constexpr std::string_view kWithinReason = "must be a percentage from 0 to 100.";

// ReadError::None gives an empty reason, which fieldProblem treats as no problem.
std::string_view partReason(ReadError error, Quantity quantity) {
    const bool resistance = quantity == Quantity::Resistance;
    switch (error) {
        case ReadError::None:
            break;
        case ReadError::NotANumber:
            return resistance ? "is not a resistance: write it like 5k1, 5.1k or 5100."
                              : "is not a capacitance: write it like 2n2, 220p or 2.2 nF.";
        case ReadError::WrongUnit:
            return resistance ? "has the unit of a capacitor; a resistance is in Ω."
                              : "has the unit of a resistor; a capacitance is in F.";
        case ReadError::NotPositive:
            return "must be greater than zero.";
        case ReadError::TooLarge:
            return "is too large.";
        case ReadError::TooSmall:
            return "is too small.";
    }
    return {};
}

// A number of percent as the fields take it: a plain number with an optional "%" after it.
std::optional<double> percentNumber(std::string_view text) {
    // Blanks are trimmed before the "%" is removed, and readPlainNumber trims again, so "5 %"
    // becomes "5 " and then reads as 5.
    std::string_view number = trimBlanks(text);
    if (!number.empty() && number.back() == '%') {
        number.remove_suffix(1);
    }
    return readPlainNumber(number);
}

}  // namespace

FieldReading readPartField(std::string_view text, Quantity quantity) {
    const PartValue part = parseEngineeringValue(text, quantity);
    if (part.error != ReadError::None) {
        return {std::nullopt, std::string(partReason(part.error, quantity))};
    }
    return {part.value, {}};
}

FieldReading readPercentField(std::string_view text) {
    const std::optional<double> percent = percentNumber(text);
    // Text that is not a number gets the same reason as a number out of range.
    return percent ? readPercentValue(*percent)
                   : FieldReading{std::nullopt, std::string(kPercentReason)};
}

FieldReading readPercentValue(double percent) {
    // The test is negated so that NaN also fails it. 100 is rejected here but accepted by
    // readWithinValue.
    if (!(percent >= 0.0 && percent < kMaxTolerancePct)) {
        return {std::nullopt, std::string(kPercentReason)};
    }
    return {percent, {}};
}

FieldReading readWithinField(std::string_view text) {
    const std::optional<double> percent = percentNumber(text);
    return percent ? readWithinValue(*percent)
                   : FieldReading{std::nullopt, std::string(kWithinReason)};
}

FieldReading readWithinValue(double percent) {
    if (!(percent >= 0.0 && percent <= kMaxWithinPct)) {
        return {std::nullopt, std::string(kWithinReason)};
    }
    return {percent, {}};
}

std::string percentText(double percent) {
    return generalText(percent, 15);
}

std::string fieldProblem(std::string_view shortName, std::string_view text,
                         std::string_view reason) {
    // A blank field gets the "empty" message before its reason is looked at. For example, ("Lock
    // band", "0", reason) gives "Lock band: “0” " followed by the reason.
    if (isBlankField(text)) {
        return std::string(shortName) + " is empty: enter a value.";
    }
    if (reason.empty()) {
        return {};
    }
    return std::string(shortName) + ": “" + std::string(text) + "” " + std::string(reason);
}

std::string_view trimBlanks(std::string_view text) {
    // Only the six ASCII blank characters count, and blanks inside the text are kept.
    const auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isBlankField(std::string_view text) {
    return trimBlanks(text).empty();
}

std::optional<double> readPlainNumber(std::string_view text) {
    std::string_view number = trimBlanks(text);
    // One leading '+' is dropped before readDecimal sees the text.
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto result = readDecimal(number.data(), end, value);
    // The number must fill the whole text and be finite, so "5x" fails, an overflow to infinity
    // fails, and empty text gives nothing.
    if (number.empty() || result.ec != std::errc{} || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace core
