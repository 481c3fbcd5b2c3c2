#pragma once

#include <string_view>

// Reading typed numbers for the command line: part values in engineering notation, and the
// oscillator frequency read to single precision as the calculator window reads it. Both readers
// take the whole text or nothing, and neither depends on the locale.

namespace core {

enum class Quantity { Resistance, Capacitance };

enum class ReadError {
    None,
    NotANumber,   // the text is not a value of the accepted form
    WrongUnit,    // a unit of the other quantity, as in "4k7F" for a resistance
    NotPositive,  // zero, or for the oscillator a negative value
    TooLarge,     // beyond the largest double
    TooSmall,     // below the smallest normal double
};

struct PartValue {
    double value = 0.0;  // meaningful only without error
    ReadError error = ReadError::None;
};

// A part value: digits with an optional decimal point, then optionally
// - an exponent ("1e-9", "2.2E-9"), or
// - a prefix p, n, u, µ (micro sign or Greek mu), m, k, K, M or G, which may also stand for the
//   decimal point ("4k7" is 4.7e3, "2n2" is 2.2e-9); for a resistance R marks the point of a
//   plain ohm value ("4R7" is 4.7, "100R" is 100);
// and then an optional unit: Ω (omega or ohm sign), "ohm" or "ohms" in any case for a
// resistance, F for a capacitance. One space may stand between the number and the prefix or unit,
// so the window's own texts ("5100 ohms", "2.2 nF") read back. No sign, no inf, nan or hexadecimal
// form. The value is the decimal number rounded once to the nearest double: the text is rewritten
// to one plain decimal with an exponent, never scaled in floating point.
PartValue parseEngineeringValue(std::string_view text, Quantity quantity);

struct OscillatorValue {
    float megahertz = 0.0f;  // meaningful only without error
    ReadError error = ReadError::None;
};

// The oscillator frequency in MHz: the number grammar of the window's "%f" reading (an optional
// sign, digits with an optional point, an optional exponent) filling the whole text, rounded once
// to the nearest float exactly as the window reads it. The value must be above zero (NotPositive
// otherwise, also for a number that rounds to zero); a number beyond the float range reads as
// infinity, as in the window, where the bus limit then refuses it.
OscillatorValue parseOscillatorMHz(std::string_view text);

}  // namespace core
