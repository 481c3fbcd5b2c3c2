#pragma once

#include <string>
#include <string_view>

// Numbers as the command line writes them: exactly for machines, briefly for people.

namespace report {

// The shortest text that reads back to the same double ("2.2e-09", "5100"); "nan", "inf".
std::string shortestText(double value);
// The same for a float, as the oscillator is read ("14.7456").
std::string shortestText(float value);

// Six significant digits, trailing zeros dropped ("0.86030", "203.31"), with the unit after a
// space when there is one.
std::string significantText(double value, std::string_view unit = {});

// Six significant digits with the SI prefix that puts the number between 1 and 1000
// ("24.4067 kHz", "34.386 µs"); without a prefix outside femto to tera.
std::string engineeringText(double value, std::string_view unit);

}  // namespace report
