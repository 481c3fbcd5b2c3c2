#include "core/engineering_value.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

#include "core/number_conversion.h"

namespace core {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view takeDigits(std::string_view& rest) {
    std::size_t count = 0;
    while (count < rest.size() && isDigit(rest[count])) {
        ++count;
    }
    const std::string_view digits = rest.substr(0, count);
    rest.remove_prefix(count);
    return digits;
}

bool takeLiteral(std::string_view& rest, std::string_view literal) {
    if (!rest.starts_with(literal)) {
        return false;
    }
    rest.remove_prefix(literal.size());
    return true;
}

bool takeWordIgnoringCase(std::string_view& rest, std::string_view lowerCaseWord) {
    if (rest.size() < lowerCaseWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lowerCaseWord.size(); ++i) {
        const char c = rest[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != lowerCaseWord[i]) {
            return false;
        }
    }
    rest.remove_prefix(lowerCaseWord.size());
    return true;
}

// Far beyond any double the exponent's value no longer matters, only its sign; saturating keeps
// the arithmetic on it defined for any number of digits.
long long saturatedValue(std::string_view digits) {
    constexpr long long kSaturation = 1'000'000'000;
    long long value = 0;
    for (const char c : digits) {
        if (value < kSaturation) {
            value = value * 10 + (c - '0');
        }
    }
    return value;
}

// An exponent part, e or E with an optional sign and at least one digit. Without the digits
// nothing is taken.
bool takeExponent(std::string_view& rest, long long& exponent) {
    if (rest.empty() || (rest[0] != 'e' && rest[0] != 'E')) {
        return false;
    }
    std::string_view after = rest.substr(1);
    const bool negative = takeLiteral(after, "-");
    if (!negative) {
        takeLiteral(after, "+");
    }
    const std::string_view digits = takeDigits(after);
    if (digits.empty()) {
        return false;
    }
    exponent = negative ? -saturatedValue(digits) : saturatedValue(digits);
    rest = after;
    return true;
}

// The digits before and after the decimal point and the power of ten they are scaled by.
struct Decimal {
    std::string_view integerDigits;
    std::string_view fractionDigits;
    long long exponent = 0;
};

// Reads digits with an optional point and fraction; false when there is no digit at all.
bool takeMantissa(std::string_view& rest, Decimal& decimal, bool& hasPoint) {
    decimal.integerDigits = takeDigits(rest);
    hasPoint = takeLiteral(rest, ".");
    if (hasPoint) {
        decimal.fractionDigits = takeDigits(rest);
    }
    return !decimal.integerDigits.empty() || !decimal.fractionDigits.empty();
}

// The number rewritten as "d.ddde<n>", its first significant digit first, and its magnitude m:
// 10^(m-1) <= number < 10^m. A zero has no text.
struct Normalised {
    std::string text;
    long long magnitude = 0;
    bool isZero() const { return text.empty(); }
};

Normalised normalise(const Decimal& decimal) {
    std::string digits;
    digits.reserve(decimal.integerDigits.size() + decimal.fractionDigits.size());
    digits.append(decimal.integerDigits).append(decimal.fractionDigits);
    const std::size_t first = digits.find_first_not_of('0');
    Normalised normalised;
    if (first == std::string::npos) {
        return normalised;
    }
    normalised.magnitude = static_cast<long long>(decimal.integerDigits.size()) -
                           static_cast<long long>(first) + decimal.exponent;
    normalised.text.reserve(digits.size() - first + 24);
    normalised.text.push_back(digits[first]);
    if (first + 1 < digits.size()) {
        normalised.text.push_back('.');
        normalised.text.append(digits, first + 1);
    }
    normalised.text.push_back('e');
    normalised.text.append(std::to_string(normalised.magnitude - 1));
    return normalised;
}

// readDecimal rounds a decimal text once, correctly, whatever its length. Magnitudes far outside
// the type's range are decided before, so that the exponent handed over stays small.
template <typename Real>
std::errc readNormalised(const Normalised& normalised, Real& value) {
    constexpr long long kBeyondRange = 400;
    if (normalised.magnitude > kBeyondRange || normalised.magnitude < -kBeyondRange) {
        return std::errc::result_out_of_range;
    }
    const char* begin = normalised.text.data();
    return readDecimal(begin, begin + normalised.text.size(), value).ec;
}

struct Prefix {
    std::string_view text;
    int exponent;
    bool resistanceOnly;  // R, the decimal mark of resistor values
};

constexpr std::array<Prefix, 11> kPrefixes{{
    {"p", -12, false},
    {"n", -9, false},
    {"u", -6, false},
    {"\xC2\xB5", -6, false},  // micro sign
    {"\xCE\xBC", -6, false},  // Greek small letter mu
    {"m", -3, false},
    {"k", 3, false},
    {"K", 3, false},
    {"M", 6, false},
    {"G", 9, false},
    {"R", 0, true},
}};

const Prefix* takePrefix(std::string_view& rest) {
    for (const Prefix& prefix : kPrefixes) {
        if (takeLiteral(rest, prefix.text)) {
            return &prefix;
        }
    }
    return nullptr;
}

bool takeUnit(std::string_view& rest, Quantity quantity) {
    if (quantity == Quantity::Capacitance) {
        return takeLiteral(rest, "F");
    }
    return takeLiteral(rest, "\xCE\xA9") ||      // Greek capital letter omega
           takeLiteral(rest, "\xE2\x84\xA6") ||  // ohm sign
           takeWordIgnoringCase(rest, "ohms") || takeWordIgnoringCase(rest, "ohm");
}

Quantity otherQuantity(Quantity quantity) {
    return quantity == Quantity::Resistance ? Quantity::Capacitance : Quantity::Resistance;
}

// Reads what may follow the number: a space, then an exponent-free prefix (possibly standing for
// the point) and a unit. Leaves in rest whatever does not belong.
ReadError takeSuffix(std::string_view& rest, Quantity quantity, Decimal& decimal, bool hasPoint,
                     bool hasExponent) {
    const bool spaced = takeLiteral(rest, " ");
    if (spaced && rest.empty()) {
        return ReadError::NotANumber;
    }
    if (!hasExponent) {
        if (const Prefix* prefix = takePrefix(rest)) {
            if (prefix->resistanceOnly && quantity != Quantity::Resistance) {
                return ReadError::WrongUnit;
            }
            decimal.exponent = prefix->exponent;
            if (!spaced && !hasPoint) {
                decimal.fractionDigits = takeDigits(rest);
            }
        }
    }
    if (!rest.empty() && !takeUnit(rest, quantity) && takeUnit(rest, otherQuantity(quantity))) {
        return rest.empty() ? ReadError::WrongUnit : ReadError::NotANumber;
    }
    return rest.empty() ? ReadError::None : ReadError::NotANumber;
}

}  // namespace

PartValue parseEngineeringValue(std::string_view text, Quantity quantity) {
    std::string_view rest = text;
    Decimal decimal;
    bool hasPoint = false;
    if (!takeMantissa(rest, decimal, hasPoint)) {
        return {0.0, ReadError::NotANumber};
    }
    const bool hasExponent = takeExponent(rest, decimal.exponent);
    if (const ReadError error = takeSuffix(rest, quantity, decimal, hasPoint, hasExponent);
        error != ReadError::None) {
        return {0.0, error};
    }

    const Normalised normalised = normalise(decimal);
    if (normalised.isZero()) {
        return {0.0, ReadError::NotPositive};
    }
    double value = 0.0;
    if (readNormalised(normalised, value) != std::errc{}) {
        return {0.0, normalised.magnitude > 0 ? ReadError::TooLarge : ReadError::TooSmall};
    }
    if (value < std::numeric_limits<double>::min()) {
        return {0.0, ReadError::TooSmall};
    }
    return {value, ReadError::None};
}

OscillatorValue parseOscillatorMHz(std::string_view text) {
    std::string_view rest = text;
    const bool negative = takeLiteral(rest, "-");
    if (!negative) {
        takeLiteral(rest, "+");
    }
    Decimal decimal;
    bool hasPoint = false;
    if (!takeMantissa(rest, decimal, hasPoint)) {
        return {0.0f, ReadError::NotANumber};
    }
    takeExponent(rest, decimal.exponent);
    if (!rest.empty()) {
        return {0.0f, ReadError::NotANumber};
    }

    // As in the window: beyond the float range an infinity, below half the smallest subnormal
    // a zero.
    const Normalised normalised = normalise(decimal);
    float magnitude = 0.0f;
    if (!normalised.isZero() && readNormalised(normalised, magnitude) != std::errc{}) {
        magnitude = normalised.magnitude > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    if (negative || !(magnitude > 0.0f)) {
        return {0.0f, ReadError::NotPositive};
    }
    return {magnitude, ReadError::None};
}

}  // namespace core
