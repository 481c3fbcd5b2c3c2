#pragma once

// The arithmetic of the microcontroller's PLL clock generator: from the oscillator frequency and
// the REFDV/SYNR register values to the reference, VCO and CPU bus frequencies, plus the PLL's
// electrical constants and the bus-frequency limit.

namespace core {

enum class StabilityMargin { Low, Medium, High };
enum class ResistorSeries { E12, E24 };

// What the user has entered and chosen. oscillatorMHz stays single precision because that is the
// precision the oscillator text is read with; every later result depends on that rounding.
struct DesignInputs {
    float oscillatorMHz;
    int refdv;  // 0 to 15
    int synr;   // 0 to 63
    StabilityMargin margin;
    ResistorSeries series;
};

// busMHz and vcoMHz are computed by different orders of operations and are deliberately not
// derived from each other, so vcoMHz need not be exactly twice busMHz.
struct ClockFrequencies {
    double referenceMHz;
    int loopDivision;  // N = 2 * (SYNR + 1)
    double vcoMHz;
    double busMHz;
};

// The PLL's constants, single precision as the device data gives them. The signs belong to the
// values: the filter formulas rely on the negative slope and currents.
struct DeviceConstants {
    float vcoBaseMHz = 60.0f;
    float vcoGainMHzPerVolt = -100.0f;
    float acquisitionMicroAmps = -38.5f;
    float trackingMicroAmps = -3.5f;
};

inline constexpr float maxBusMHz = 25.0f;

// The one definition of the bus frequency. Expects REFDV 0..15 and SYNR 0..63; any finite or
// infinite oscillator value is computed without failure.
ClockFrequencies computeClock(float oscillatorMHz, int refdv, int synr);

// True when the bus frequency is strictly above maxBusMHz, compared on the unnarrowed double so
// that exactly 25.0 MHz is still accepted.
bool isOverBusLimit(const ClockFrequencies& clock);

// Option-button states are 0 while the button is selected and -1 while it is not. Low wins over
// Medium, Medium over High, and with no margin button selected the design uses High; the High
// button's own state is never consulted.
StabilityMargin marginFromStates(int marginLowState, int marginMediumState);

// E12 exactly when the "E12" button is selected; the "E24" button's state is never consulted.
ResistorSeries seriesFromState(int seriesE12State);

}  // namespace core
