#pragma once

#include <string>
#include <string_view>

#include "core/clock_model.h"
#include "core/engineering_value.h"
#include "core/loop_analysis.h"
#include "core/presentation.h"

// How the loop analysis shows numbers to people, wherever it is shown: frequencies and times with
// an SI prefix and four significant digits, angles, levels and percentages with fixed decimals,
// part values in the engineering notation that the part fields read, and the figures' names.

namespace core {

enum class DisplayUnit {
    Hertz,     // "39.35 kHz"
    Seconds,   // "34.39 µs"
    Degrees,   // "56.0°"
    Decibels,  // "2.22 dB"
    Percent,   // "23.3 %"
    Plain,     // "0.8603", "203.3"
};

// "n/a" for NaN and infinities: the analysis reports those for loops it cannot judge.
std::string quantityText(double value, DisplayUnit unit);

// The SI prefix that shows `magnitude` with one to three integer digits, from p to G, as the
// factor to divide by and its symbol ("k", "µ", "" ...). Axes in kHz or µs use it.
struct SiPrefix {
    double factor;
    std::string_view symbol;
};
SiPrefix siPrefixFor(double magnitude);

// A part value as "5.1 kΩ", "2.2 nF" or "220 pF": at most 15 significant digits, trailing zeros
// dropped, the decimal point moved by text and never by arithmetic. Reading the text back gives
// the double nearest to the digits shown, and formatting that value gives the same text again.
std::string partValueText(double value, Quantity quantity);

// How each figure is named and shown.
struct FigurePresentation {
    Figure figure;
    const char* name;
    DisplayUnit unit;
};
const FigurePresentation& presentationOf(Figure figure);

// The name of the row that puts the calculator's own lock-time estimate beside the settling time.
inline constexpr std::string_view kLockTimeRowName = "Calculator's lock time";

// What the analysis says before the first design, after the calculator's inputs changed, and
// when the loop raises no warning.
inline constexpr std::string_view kNoDesignText =
    "No design yet: enter the oscillator frequency, REFDV and SYNR in the calculator and press "
    "Calculate. This window then shows how the designed loop behaves.";
inline constexpr std::string_view kInputsChangedText =
    "The calculator's inputs have changed: press Calculate there to refresh this analysis. "
    "Shown here is still the last design.";
inline constexpr std::string_view kNoWarningsText = "No warnings: the loop passes every check.";

// The design on show in two lines: "8 MHz oscillator, REFDV 0, SYNR 2: reference 8.000 MHz, loop
// division 6, bus 24.000 MHz; Medium margin, E24 series." and "Designed: R 5100 ohms, C …".
std::string analysedDesignText(std::string_view oscillatorText, const DesignInputs& inputs,
                               const ClockFrequencies& clock, const ResultTexts& texts);

// The step plot's time span: 1.5 settling times, stretched to show the calculator's lock time
// when that lies within ten times the response (the estimate includes charging C from the supply,
// so it can lie far beyond the linear loop's settling; then the text says so instead of squeezing
// the response).
double stepTimeSpanSeconds(const LoopFigures& figures, double lockTimeSeconds);

// The plots' markers in words, for those who cannot see them.
std::string bodeMarkersText(const LoopFigures& figures);
std::string stepMarkersText(const LoopFigures& figures, std::string_view lockTimeText,
                            bool lockTimeBeyondAxis);

// The curves' values under the pointer: "39.35 kHz: 0.00 dB, -124.0°" and "34.39 µs: 1.012".
std::string bodeReadoutText(double hz, double openLoopDb, double openLoopPhaseDeg);
std::string stepReadoutText(double seconds, double output);

}  // namespace core
