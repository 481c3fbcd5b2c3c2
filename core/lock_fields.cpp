#include "core/lock_fields.h"

#include <cmath>
#include <string>

#include "core/clock_model.h"
#include "core/decimal_prefix.h"

namespace core {

namespace {

constexpr std::string_view kLockBandReason = "must be a percentage above 0 and below 100.";
constexpr std::string_view kOldBusReason = "must be a bus frequency above 0 and at most 25 MHz.";
constexpr std::string_view kSpanReason =
    "must be a time above 0 in seconds, such as 1e-4, 100u or 0.5 ms.";

FieldReading refused(std::string_view reason) {
    return {std::nullopt, std::string(reason)};
}

}  // namespace

FieldReading readSwitchWindowField(std::string_view text) {
    return readPercentField(text);
}

FieldReading readSwitchWindowValue(double percent) {
    return readPercentValue(percent);
}

FieldReading readLockBandField(std::string_view text) {
    const FieldReading percent = readPercentField(text);
    return percent.value ? readLockBandValue(*percent.value) : refused(kLockBandReason);
}

FieldReading readLockBandValue(double percent) {
    if (!(percent > 0.0 && percent < 100.0)) {
        return refused(kLockBandReason);
    }
    return {percent, {}};
}

FieldReading readOldBusField(std::string_view text) {
    const std::optional<double> megahertz = readPlainNumber(text);
    return megahertz ? readOldBusValue(*megahertz) : refused(kOldBusReason);
}

FieldReading readOldBusValue(double megahertz) {
    if (!(megahertz > 0.0 && megahertz <= static_cast<double>(maxBusMHz))) {
        return refused(kOldBusReason);
    }
    return {megahertz, {}};
}

FieldReading readSpanField(std::string_view text) {
    std::string_view number = trimBlanks(text);
    if (number.ends_with('s')) {
        number.remove_suffix(1);
    }
    number = trimBlanks(number);
    int exponent = 0;
    for (const DecimalPrefix& prefix : kDecimalPrefixes) {
        if (!prefix.symbol.empty() && number.ends_with(prefix.symbol) && prefix.exponent < 0) {
            number.remove_suffix(prefix.symbol.size());
            exponent = prefix.exponent;
            break;
        }
    }
    // µ as typed on a plain keyboard, and the Greek small mu that many keyboards and fonts give
    // for the micro sign.
    for (const std::string_view micro : {std::string_view("u"), std::string_view("\xCE\xBC")}) {
        if (exponent == 0 && number.ends_with(micro)) {
            number.remove_suffix(micro.size());
            exponent = -6;
        }
    }
    // The digits are read once with the prefix as their exponent, so that 100u is the double
    // nearest to 100e-6 rather than 100 × 1e-6; a number with an exponent of its own takes none.
    std::string digits(trimBlanks(number));
    if (exponent != 0) {
        if (digits.find_first_of("eE") != std::string::npos) {
            return refused(kSpanReason);
        }
        digits += "e" + std::to_string(exponent);
    }
    const std::optional<double> seconds = readPlainNumber(digits);
    return seconds ? readSpanValue(*seconds) : refused(kSpanReason);
}

FieldReading readSpanValue(double seconds) {
    if (!(seconds > 0.0 && std::isfinite(seconds))) {
        return refused(kSpanReason);
    }
    return {seconds, {}};
}

}  // namespace core
