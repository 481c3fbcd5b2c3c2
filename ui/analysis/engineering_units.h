#pragma once

#include <QString>
#include <string_view>

#include "core/analysis_texts.h"
#include "core/engineering_value.h"
#include "ui/shared/view_text.h"

// The loop analysis's number texts (core/analysis_texts.h) as the window's strings.

using core::DisplayUnit;

// "n/a" for NaN and infinities: the analysis reports those for loops it cannot judge.
QString formatQuantity(double value, DisplayUnit unit);

// The SI prefix that shows `magnitude` with one to three integer digits, from p to G, as the
// factor to divide by and its symbol ("k", "µ", "" ...). Axes in kHz or µs use it.
struct SiPrefix {
    double factor;
    QString symbol;
};
SiPrefix siPrefixFor(double magnitude);

// A part value as "5.1 kΩ", "2.2 nF" or "220 pF", reading back to the value it shows.
QString formatPartValue(double value, core::Quantity quantity);
