#include "core/oscillator_text.h"

#include "core/shortest_text.h"

namespace core {

std::string shortestOscillatorText(float oscillatorMHz) {
    return shortestText(oscillatorMHz);
}

}  // namespace core
