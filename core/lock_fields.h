#pragma once

#include <string_view>

#include "core/loop_inputs.h"

// Reading the lock simulation's settings, alike in the window's and the page's fields and in
// torvo-pll's options: each text is read here once, and refused with the same words everywhere.

namespace core {

// The switch window in percent, from 0 to below 100, read as a tolerance is ("0", "5 %").
FieldReading readSwitchWindowField(std::string_view text);
FieldReading readSwitchWindowValue(double percent);

// The lock band in percent, above 0 and below 100 ("1", "0.5 %").
FieldReading readLockBandField(std::string_view text);
FieldReading readLockBandValue(double percent);

// A relock's old bus frequency in MHz, above 0 and at most the bus limit of 25 MHz ("16", "12.5").
FieldReading readOldBusField(std::string_view text);
FieldReading readOldBusValue(double megahertz);

// The simulated span in seconds, finite and above 0: a decimal number with an optional SI prefix
// and unit, "1e-4", "100u", "100 µs", "0.5 ms", "2"; micro as µ (U+00B5), μ (U+03BC) or u.
FieldReading readSpanField(std::string_view text);
FieldReading readSpanValue(double seconds);

}  // namespace core
