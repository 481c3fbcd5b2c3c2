#include "core/presentation.h"

namespace core {

namespace {

std::string withUnit(double value, int decimals, std::string_view unit) {
    const FixedText number = toFixedText(value, decimals);
    std::string text;
    text.reserve(number.length + unit.size());
    text.append(number.view());
    text.append(unit);
    return text;
}

struct CapacitorDecimals {
    int series;
    int parallel;
};

// Both texts take their row from C in nanofarads. Below 100 nF, Cp (a tenth of C) gets one decimal
// more than C, so that both keep two significant digits across the usual range of the decade.
CapacitorDecimals capacitorDecimals(double nanofarads) {
    if (nanofarads >= 100.0) {
        return {0, 0};
    }
    if (nanofarads >= 10.0) {
        return {0, 1};
    }
    if (nanofarads >= 1.0) {
        return {1, 2};
    }
    return {2, 3};
}

// The addends round the lock time up to the display step: 0.1 ms below 2.45 ms, 1 ms above.
std::string lockTimeMilliseconds(double seconds) {
    if (seconds < 0.0001) {
        return "0.1";
    }
    if (seconds < 0.00245) {
        return formatFixed(seconds * 1000.0 + 0.05, 1);
    }
    return formatFixed(seconds * 1000.0 + 0.5, 0);
}

}  // namespace

std::string formatBusFrequency(double busMHz) {
    return formatFixed(busMHz, 3);
}

ResultTexts formatResults(float busMHz, const FilterDesign& design) {
    ResultTexts texts;
    texts.busFreq = formatBusFrequency(static_cast<double>(busMHz));
    texts.rValue = withUnit(design.resistanceOhms, 0, " ohms");

    const double capacitance = design.capacitanceFarads;
    const double nanofarads = capacitance * 1e9;
    // Cp is one tenth of C, taken from C directly rather than from the rounded nanofarads.
    const double parallelNanofarads = capacitance * 1e8;
    const CapacitorDecimals decimals = capacitorDecimals(nanofarads);
    texts.cValue = withUnit(nanofarads, decimals.series, " nF");
    texts.cpValue = withUnit(parallelNanofarads, decimals.parallel, " nF");

    texts.lockValue = lockTimeMilliseconds(design.lockTimeSeconds);
    constexpr std::string_view kLockPrefix = "Approximate lock time: ";
    constexpr std::string_view kLockUnit = " ms";
    texts.lockTime.reserve(kLockPrefix.size() + texts.lockValue.size() + kLockUnit.size());
    texts.lockTime.append(kLockPrefix).append(texts.lockValue).append(kLockUnit);
    return texts;
}

}  // namespace core
