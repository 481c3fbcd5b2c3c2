#pragma once

#include <string>
#include <string_view>

#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/lock_simulation.h"
#include "core/presentation.h"

// A finished design as text to take away: a plain summary for an e-mail or a lab notebook, and a
// C fragment for the clock set-up code. The calculator window copies both; the command line
// prints the C fragment.

namespace core {

// A completed design and the texts it was entered and shown with.
struct DesignRecord {
    std::string oscillatorText;  // as typed, e.g. "8" or "14.318"
    DesignInputs inputs;
    ClockFrequencies clock;
    FilterDesign design;
    ResultTexts texts;
};

// "Low", "Medium", "High"; "E12", "E24": the captions of the calculator's option buttons.
std::string_view marginName(StabilityMargin margin);
std::string_view seriesName(ResistorSeries series);

// The program and its version, as the texts name their origin: "Torvo PLL Filter 1.0.0.1".
std::string_view programTitle();

// The inputs, the register values, the bus, reference and VCO frequencies, R, C, Cp and the lock
// time as the window shows them, the simulated lock time of the parts from power-up (or why there
// is none), then the nominal loop figures of the fitted parts in engineering units and the
// warnings they raise, one line each.
std::string designSummary(const DesignRecord& record);
// The same, with progress handed to the lock simulation.
std::string designSummary(const DesignRecord& record, const LockProgress& progress);

// A C99 header fragment with an include guard: TORVO_PLL_REFDV and TORVO_PLL_SYNR as unsigned
// constants ("#define TORVO_PLL_SYNR 2u"), TORVO_PLL_OSC_HZ, _REF_HZ, _VCO_HZ and _BUS_HZ as
// unsigned long constants ("8000000UL"), the parts list, the lock time and the inputs in
// comments. A frequency is defined only where the exact value the registers make of the
// single-precision oscillator is a whole number of hertz below 2^32 (so any C implementation's
// unsigned long holds it); otherwise a comment gives it to the millihertz. Texts from outside
// are escaped so that they can neither end a comment nor start one.
std::string designCHeader(const DesignRecord& record);

}  // namespace core
