#pragma once

#include <QString>

#include "core/engineering_value.h"

// How the loop analysis shows numbers to people: frequencies and times with an SI prefix and four
// significant digits, angles, levels and percentages with fixed decimals, and part values in the
// engineering notation that the part fields read.

enum class DisplayUnit {
    Hertz,     // "39.35 kHz"
    Seconds,   // "34.39 µs"
    Degrees,   // "56.0°"
    Decibels,  // "2.22 dB"
    Percent,   // "23.3 %"
    Plain,     // "0.8603", "203.3"
};

// "n/a" for NaN and infinities: the analysis reports those for loops it cannot judge.
QString formatQuantity(double value, DisplayUnit unit);

// The SI prefix that shows `magnitude` with one to three integer digits, from p to G, as the
// factor to divide by and its symbol ("k", "µ", "" ...). Axes in kHz or µs use it.
struct SiPrefix {
    double factor;
    QString symbol;
};
SiPrefix siPrefixFor(double magnitude);

// A part value as "5.1 kΩ", "2.2 nF" or "220 pF": at most 15 significant digits, trailing zeros
// dropped, the decimal point moved by text and never by arithmetic. Reading the text back gives
// the double nearest to the digits shown, and formatting that value gives the same text again.
QString formatPartValue(double value, core::Quantity quantity);
