#pragma once

#include <string>

// The oscillator frequency as a text to type.

namespace core {

// The shortest decimal text that reads back to exactly this float: "8", "14.31818", "3.579545".
// It is what the calculator's field has to hold for the calculator to compute with this value.
std::string shortestOscillatorText(float oscillatorMHz);

}  // namespace core
