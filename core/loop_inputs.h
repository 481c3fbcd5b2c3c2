#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engineering_value.h"

// Reading the loop analysis's part and tolerance fields, and saying what is wrong with a field
// in the same words wherever the analysis is shown.

namespace core {

// A field read: the value, or the reason it has none ("must be greater than zero.").
struct FieldReading {
    std::optional<double> value;
    std::string reason;
};

// A part in engineering notation, by parseEngineeringValue.
FieldReading readPartField(std::string_view text, Quantity quantity);

// A tolerance in percent, from 0 to below 100, with or without the sign and blanks around it:
// "5", "2.5", "10 %", " 12.5 ". The window, the page and torvo-pll all read a tolerance text
// here, so that they accept and refuse the same texts with the same words.
FieldReading readPercentField(std::string_view text);
// The same range check for a tolerance given as a number (a JSON number in a batch line).
FieldReading readPercentValue(double percent);

// The register finder's tolerance around its target, in percent from 0 to 100, read as the
// tolerances are ("0.5", " 2 %"): the window's and the page's finder and torvo-pll solve --within.
FieldReading readWithinField(std::string_view text);
FieldReading readWithinValue(double percent);

// A tolerance as its field shows it: "5", "2.5".
std::string percentText(double percent);

// The field's problem for people: "R: “4x” is not a resistance: …", or for an empty field
// "R is empty: enter a value."; empty when the text is blank-free and reads.
std::string fieldProblem(std::string_view shortName, std::string_view text,
                         std::string_view reason);

// Whether a field's text is blank (spaces only), which reads as no value at all.
bool isBlankField(std::string_view text);

// The text without the blanks (spaces, tabs, line ends) around it.
std::string_view trimBlanks(std::string_view text);

// A field's whole text as one decimal number in the C locale's form, blanks around it and a
// leading "+" allowed: no inf, nan or hexadecimal, nothing beyond the range of a double.
std::optional<double> readPlainNumber(std::string_view text);

}  // namespace core
