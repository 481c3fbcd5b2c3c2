/*
 * Gives the oscillator's field text as the float's shortest round-trip decimal.
 */
#include "core/oscillator_text.h"

#include "core/number_conversion.h"

namespace core {

std::string shortestOscillatorText(float oscillatorMHz) {
    return shortestText(oscillatorMHz);
}

}  // namespace core
