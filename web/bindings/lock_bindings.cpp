// The lock simulation as the page shows it. The page reads the settings, names them and reads
// out the plot under the pointer; its worker, with an instance of its own of this module, runs
// the simulation for the parts and settings read, reports the progress in the core's words and
// keeps of the trajectory only what a plot can show, as the run goes.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/lock_envelope.h"
#include "core/lock_fields.h"
#include "core/lock_simulation.h"
#include "core/lock_texts.h"
#include "web/bindings/lock_progress.h"
#include "web/bindings/lock_settings.h"

namespace {

using emscripten::val;

// The settings' fields, in the order their problems are told, and where each value goes.
struct LockSetting {
    const char* key;
    std::string_view name;
    core::FieldReading (*read)(std::string_view text);
    void (*take)(report::ShownLockSettings& settings, double value);
    bool relockOnly;
};
constexpr std::array<LockSetting, 3> kLockSettings{{
    {"fromBus", core::kOldBusName, &core::readOldBusField,
     [](report::ShownLockSettings& settings, double value) { settings.fromBusMHz = value; }, true},
    {"switchWindow", core::kSwitchWindowName, &core::readSwitchWindowField,
     [](report::ShownLockSettings& settings, double value) { settings.switchWindowPct = value; },
     false},
    {"lockBand", core::kLockBandName, &core::readLockBandField,
     [](report::ShownLockSettings& settings, double value) { settings.lockBandPct = value; },
     false},
}};

val numberOrNull(std::optional<double> value) {
    return value ? val(*value) : val::null();
}

// The settings read, and when they all read, the settings a run takes.
val readLockSettings(const val& texts) {
    const LockSettingsReading reading = readLockSettingTexts(texts);
    val settings = val::object();
    settings.set("fromBusMHz", numberOrNull(reading.settings.fromBusMHz));
    settings.set("switchWindowPct", reading.settings.switchWindowPct);
    settings.set("lockBandPct", reading.settings.lockBandPct);
    val read = val::object();
    read.set("problems", reading.problems);
    read.set("good", reading.good);
    read.set("settings", settings);
    return read;
}

val lockTexts() {
    const core::LockInputs defaults{};
    val texts = val::object();
    texts.set("rowName", std::string(core::kSimulatedLockRowName));
    texts.set("plotTitle", std::string(core::kLockPlotTitle));
    texts.set("fromPowerUp", std::string(core::kFromPowerUpCaption));
    texts.set("relockFromBus", std::string(core::kRelockFromBusCaption));
    texts.set("oldBusUnit", std::string(core::kOldBusUnitCaption));
    texts.set("switchWindow", std::string(core::kSwitchWindowCaption));
    texts.set("lockBand", std::string(core::kLockBandCaption));
    texts.set("oneWaySwitch", std::string(core::kOneWaySwitchNote));
    texts.set("busAxis", std::string(core::kLockBusAxisCaption));
    texts.set("exportWorking", std::string(core::kLockExportWorkingText));
    val modes = val::array();
    for (const core::LockMode mode : {core::LockMode::Acquisition, core::LockMode::Tracking}) {
        modes.set(static_cast<int>(mode), std::string(core::lockModeName(mode)));
    }
    texts.set("modes", modes);
    texts.set("defaultSwitchWindow", core::percentText(defaults.switchWindowPct));
    texts.set("defaultLockBand", core::percentText(defaults.tolerancePct));
    return texts;
}

// The curve under the pointer; mode is a number of the plot's modes.
std::string lockReadout(double seconds, double busMHz, int mode) {
    const auto tracking = static_cast<int>(core::LockMode::Tracking);
    return core::lockReadoutText(
        seconds, busMHz, mode == tracking ? core::LockMode::Tracking : core::LockMode::Acquisition);
}

template <typename Number>
val typedArray(const char* type, const std::vector<Number>& values) {
    // A copy that outlives the vector.
    return val::global(type).new_(emscripten::typed_memory_view(values.size(), values.data()));
}

// The curve in time order, as the run's envelope came, with the mode of each point.
val plotPoints(const std::vector<core::LockSample>& envelope) {
    std::vector<double> seconds;
    std::vector<double> busMHz;
    std::vector<std::uint8_t> modes;
    for (const core::LockSample& sample : envelope) {
        seconds.push_back(sample.seconds);
        busMHz.push_back(sample.averageVcoMHz / 2.0);
        modes.push_back(static_cast<std::uint8_t>(sample.mode));
    }
    val points = val::object();
    points.set("seconds", typedArray("Float64Array", seconds));
    points.set("busMHz", typedArray("Float64Array", busMHz));
    points.set("modes", typedArray("Uint8Array", modes));
    return points;
}

// The design's clock with the parts read on the page ({r, c, cp} in ohms and farads) and the
// settings readLockSettings gave.
core::LockInputs lockInputs(const core::ClockFrequencies& clock, const core::FilterDesign& design,
                            const val& parts, const val& settings) {
    core::LockInputs inputs = core::lockInputsOf(clock, design);
    inputs.resistanceOhms = parts["r"].as<double>();
    inputs.capacitanceFarads = parts["c"].as<double>();
    inputs.parallelCapacitanceFarads = parts["cp"].as<double>();
    const val fromBus = settings["fromBusMHz"];
    inputs.start =
        fromBus.isNull() ? core::powerUpStart() : core::relockFromBus(fromBus.as<double>());
    inputs.switchWindowPct = settings["switchWindowPct"].as<double>();
    inputs.tolerancePct = settings["lockBandPct"].as<double>();
    return inputs;
}

// A run with everything the panel shows of it; onProgress(text) hears the progress each time its
// text changes.
val simulate(const core::ClockFrequencies& clock, const core::FilterDesign& design,
             const val& parts, const val& settings, const val& onProgress) {
    core::LockInputs inputs = lockInputs(clock, design, parts, settings);
    // The envelope is kept as the run goes: a long run never holds all its periods.
    inputs.plotBuckets = core::kLockPlotBuckets;
    const core::LockResult result = core::simulateLock(inputs, lockProgressTo(onProgress));
    const double targetBusMHz = clock.vcoMHz / 2.0;
    val shown = plotPoints(result.trajectory);
    shown.set("targetBusMHz", targetBusMHz);
    shown.set("bandPct", inputs.tolerancePct);
    shown.set("switchSeconds", numberOrNull(result.switchTimeSeconds));
    shown.set("lockSeconds", numberOrNull(result.lockTimeSeconds));
    shown.set("estimateSeconds", result.estimateSeconds);
    shown.set("spanSeconds", result.spanSeconds);
    shown.set("lockText", core::simulatedLockText(result));
    shown.set("markers", core::lockMarkersText(result, targetBusMHz, inputs.tolerancePct));
    return shown;
}

}  // namespace

LockSettingsReading readLockSettingTexts(const val& texts) {
    LockSettingsReading reading;
    const bool relock = texts["relock"].as<bool>();
    for (const LockSetting& setting : kLockSettings) {
        if (setting.relockOnly && !relock) {
            reading.problems.set(setting.key, std::string());
            continue;
        }
        const std::string text = texts[setting.key].as<std::string>();
        const core::FieldReading field = setting.read(text);
        reading.problems.set(setting.key, core::fieldProblem(setting.name, text, field.reason));
        if (field.value) {
            setting.take(reading.settings, *field.value);
        } else {
            reading.good = false;
        }
    }
    return reading;
}

EMSCRIPTEN_BINDINGS(lock_simulation) {
    emscripten::function("lockTexts", &lockTexts);
    emscripten::function("readLockSettings", &readLockSettings);
    emscripten::function("lockReadout", &lockReadout);
    emscripten::function("simulateLock", &simulate);
}
