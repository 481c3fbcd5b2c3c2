#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock_model.h"
#include "core/lock_simulation.h"
#include "core/loop_analysis.h"
#include "report/request.h"

// What a front end that shows a design and its analysis (the page) exports: exactly the bytes
// torvo-pll prints for the same inputs, made by the same code.

namespace report {

// The lock simulation's settings on show: where the VCO starts, when the pump current switches
// and when the loop counts as locked.
struct ShownLockSettings {
    std::optional<double> fromBusMHz;  // a relock from this old bus; none: from power-up
    double switchWindowPct = 0.0;
    double lockBandPct = 1.0;
};

// The inputs on show: the calculator's texts and options, the parts and tolerances analysed, and
// the lock settings.
struct ShownInputs {
    std::string oscillatorText;
    int refdv = 0;
    int synr = 0;
    core::StabilityMargin margin = core::StabilityMargin::Medium;
    core::ResistorSeries series = core::ResistorSeries::E24;
    // None: the designed part (and for Cp a tenth of the C used), as torvo-pll without --r etc.
    std::optional<double> resistanceOhms;
    std::optional<double> capacitanceFarads;
    std::optional<double> parallelCapacitanceFarads;
    core::Tolerances tolerances;
    ShownLockSettings lock;
};

enum class ShownExport {
    CHeader,       // torvo-pll design --format c-header
    AnalyseJson,   // torvo-pll analyse --json
    ResponseCsv,   // torvo-pll response
    TransientCsv,  // torvo-pll transient
    LockJson,      // torvo-pll lock --json --trajectory
    LockCsv,       // torvo-pll lock --csv
};

// A margin as batch lines and links name it: "low", "medium", "high".
std::string_view marginKey(core::StabilityMargin margin);

// The inputs as a batch line of the subcommand gives them, with only the keys it takes.
nlohmann::json shownInputsLine(const ShownInputs& shown, Command command);

// Throws InputError where torvo-pll would refuse the inputs. progress is handed to the lock
// simulation of the lock's exports.
std::string shownExport(const ShownInputs& shown, ShownExport format,
                        const core::LockProgress& progress = {});

}  // namespace report
