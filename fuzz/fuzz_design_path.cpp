// The path from the three input texts to the shown texts, as Calculate and the live bus display
// take it, without the window: reading, validation, clock, bus limit, filter design and result
// texts. Besides the sanitizers' checks, every text must have its documented form and stand for
// the number it was made from.

#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/c_scan.h"
#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/presentation.h"
#include "fuzz_require.h"

namespace {

using fuzz::require;

constexpr std::size_t kMaxTextLength = 64;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The fixed-point form of a non-negative number: integer digits without a superfluous leading
// zero and, with decimals, a point and exactly that many digits.
bool hasFixedForm(std::string_view text, int decimals) {
    const std::size_t point = text.find('.');
    const std::string_view integer = text.substr(0, point);
    if (integer.empty() || (integer.size() > 1 && integer[0] == '0')) {
        return false;
    }
    for (const char c : integer) {
        if (!isDigit(c)) {
            return false;
        }
    }
    if (decimals == 0) {
        return point == std::string_view::npos;
    }
    if (point == std::string_view::npos || text.size() - point - 1 != std::size_t(decimals)) {
        return false;
    }
    for (const char c : text.substr(point + 1)) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

// The text has the fixed-point form and lies within half a unit of its last digit of the value,
// give or take the 17-significant-digit step and the reading back.
void requireFixed(std::string_view text, int decimals, double value) {
    require(hasFixedForm(text, decimals));
    double shown = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), shown);
    require(result.ec == std::errc() && result.ptr == text.data() + text.size());
    const double tolerance = 0.5 * std::pow(10.0, -decimals) + std::fabs(value) * 1e-15;
    require(std::fabs(shown - value) <= tolerance);
}

std::string_view withoutSuffix(std::string_view text, std::string_view suffix) {
    require(text.size() > suffix.size() && text.ends_with(suffix));
    return text.substr(0, text.size() - suffix.size());
}

// The live display shows any bus frequency the inputs give, infinite ones included.
void checkLiveBusText(double busMHz) {
    const std::string text = core::formatBusFrequency(busMHz);
    if (std::isinf(busMHz)) {
        require(text == "inf");
    } else {
        requireFixed(text, 3, busMHz);
    }
}

void checkClock(const core::ClockFrequencies& clock, int synr) {
    require(clock.loopDivision == 2 * (synr + 1));
    require(clock.busMHz > 0.0 && clock.referenceMHz > 0.0 && clock.vcoMHz > 0.0);
}

void checkDesign(const core::FilterDesign& design) {
    require(std::isfinite(design.gainProduct) && design.gainProduct > 0.0);
    require(std::isfinite(design.capacitanceFarads) && design.capacitanceFarads > 0.0);
    require(design.capacitanceFarads <= 4.7);
    require(std::isfinite(design.resistanceOhms) && design.resistanceOhms > 0.0);
    require(design.resistanceOhms <= 16000.0);
    require(std::isfinite(design.lockTimeSeconds) && design.lockTimeSeconds > 0.0);
}

int capacitorDecimals(double nanofarads) {
    if (nanofarads >= 10.0) {
        return 0;
    }
    return nanofarads >= 1.0 ? 1 : 2;
}

int parallelCapacitorDecimals(double nanofarads) {
    if (nanofarads >= 100.0) {
        return 0;
    }
    if (nanofarads >= 10.0) {
        return 1;
    }
    return nanofarads >= 1.0 ? 2 : 3;
}

void checkResults(const core::ResultTexts& texts, float busMHz, const core::FilterDesign& design) {
    requireFixed(texts.busFreq, 3, busMHz);
    require(texts.busFreq == core::formatBusFrequency(busMHz));

    requireFixed(withoutSuffix(texts.rValue, " ohms"), 0, design.resistanceOhms);

    const double nanofarads = design.capacitanceFarads * 1e9;
    requireFixed(withoutSuffix(texts.cValue, " nF"), capacitorDecimals(nanofarads), nanofarads);
    requireFixed(withoutSuffix(texts.cpValue, " nF"), parallelCapacitorDecimals(nanofarads),
                 design.capacitanceFarads * 1e8);

    const double seconds = design.lockTimeSeconds;
    if (seconds < 0.0001) {
        require(texts.lockValue == "0.1");
    } else if (seconds < 0.00245) {
        requireFixed(texts.lockValue, 1, seconds * 1000 + 0.05);
    } else {
        requireFixed(texts.lockValue, 0, seconds * 1000 + 0.5);
    }
    require(texts.lockTime == "Approximate lock time: " + texts.lockValue + " ms");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::uint8_t marginStates = input.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t seriesState = input.ConsumeIntegral<std::uint8_t>();
    const std::string refdvText = input.ConsumeRandomLengthString(kMaxTextLength);
    const std::string synrText = input.ConsumeRandomLengthString(kMaxTextLength);
    const std::string oscillatorText = input.ConsumeRandomLengthString(kMaxTextLength);

    // Calculate's validation. The change handling never leaves a register value out of range in
    // its field, so such values cannot reach Calculate and are not explored.
    int refdv = 0;
    int synr = 0;
    float oscillatorMHz = 0.0f;
    if (core::scanInt(refdvText, refdv) != 1 || refdv < 0 || refdv > 15) {
        return 0;
    }
    if (core::scanInt(synrText, synr) != 1 || synr < 0 || synr > 63) {
        return 0;
    }
    if (core::scanFloat(oscillatorText, oscillatorMHz) != 1 || !(oscillatorMHz > 0.0f)) {
        return 0;
    }

    const core::ClockFrequencies clock = core::computeClock(oscillatorMHz, refdv, synr);
    checkClock(clock, synr);
    checkLiveBusText(clock.busMHz);
    if (core::isOverBusLimit(clock)) {
        require(clock.busMHz > core::maxBusMHz);
        return 0;
    }
    require(clock.busMHz <= core::maxBusMHz);

    // Option states are 0 for a selected button and -1 otherwise; any combination can be asked.
    const auto state = [](std::uint8_t bits, int bit) { return (bits >> bit) & 1 ? 0 : -1; };
    const core::DesignInputs inputs{
        oscillatorMHz,
        refdv,
        synr,
        core::marginFromStates(state(marginStates, 0), state(marginStates, 1)),
        core::seriesFromState(state(seriesState, 0)),
    };
    const core::FilterDesign design = core::designFilter(inputs, clock, core::DeviceConstants{});
    checkDesign(design);

    const float busMHz = static_cast<float>(clock.busMHz);
    checkResults(core::formatResults(busMHz, design), busMHz, design);
    return 0;
}
