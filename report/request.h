#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/clock_model.h"
#include "core/loop_analysis.h"

// What one run of a subcommand is asked to do, read and checked from its inputs. The inputs come
// as a JSON object whichever way they were given: the options as texts under their batch keys, or
// a batch line as it stands, so both are judged by the same rules and fail with the same words.

namespace report {

enum class Command { Design, Analyse, Response, Transient, Solve, Lock, Report };

// A refused input: a stable code for scripts and one line for people. usage tells a bad input
// (exit status 2) from a design the calculator refuses (exit status 1).
struct InputError {
    std::string code;
    std::string message;
    bool usage = true;
};

// A sentence of the window's or the simulation's as one of these messages, which end without a
// full stop.
std::string withoutFullStop(std::string_view sentence);

// A value given by the user, quoted for a message: a JSON string literal, control characters
// escaped and invalid UTF-8 replaced, cut short when long, so that a message stays one readable
// line.
std::string quotedText(std::string_view text);

enum class Input {
    Osc,
    Refdv,
    Synr,
    Margin,
    Series,
    R,
    C,
    Cp,
    TolR,
    TolC,
    TolGain,
    Points,
    Bus,
    Within,
    Top,
    FromRefdv,
    FromSynr,
    FromBus,
    SwitchWindow,
    Tol,
    Span,
    Trajectory,
};
inline constexpr std::size_t kInputCount = 22;

struct InputInfo {
    Input input;
    std::string_view key;     // in a batch line and in the JSON "inputs" echo
    std::string_view option;  // on the command line
};

// The inputs a subcommand takes, in the order of its help and of the "inputs" echo.
std::span<const InputInfo> inputsOf(Command command);

// A report's batch line also takes its texts (HtmlReportOptions): these keys, which the front end
// takes out of the line before the inputs are read.
inline constexpr std::array<std::string_view, 4> kReportTextKeys{"title", "note", "date",
                                                                 "page_url"};

// How messages name an input: by its option ("--tol-r") or by its batch key ("tol_r").
enum class Naming { Option, Key };

inline constexpr int kDefaultPoints = 200;
inline constexpr int kMinPoints = 2;
inline constexpr int kMaxPoints = 100000;
inline constexpr int kDefaultTop = 10;
inline constexpr int kMaxTop = 100000;

// lock: where the VCO starts and how the run is judged. From power-up unless old registers (with
// the same oscillator) or an old bus frequency are given.
struct LockSettings {
    std::optional<int> fromRefdv;  // given together with fromSynr
    std::optional<int> fromSynr;
    std::optional<double> fromBusMHz;
    double switchWindowPct = 0.0;
    double lockBandPct = 1.0;
    std::optional<double> spanSeconds;  // none: the simulation's default
    bool trajectory = false;            // the samples too, not only the summary
};

struct Request {
    Command command = Command::Design;
    std::string oscillatorText;  // as given, echoed so that it reads back to the same float
    bool hasOscillator = true;   // only solve goes without, then over the standard crystals
    core::DesignInputs inputs{};
    // Parts other than the designed ones; without cp, Cp is a tenth of the C used.
    std::optional<double> resistanceOhms;
    std::optional<double> capacitanceFarads;
    std::optional<double> parallelCapacitanceFarads;
    core::Tolerances tolerances;
    int points = kDefaultPoints;
    // solve: the wanted bus frequency, the tolerance around it and how many answers to list.
    double targetBusMHz = 0.0;
    std::optional<double> withinPct;
    int top = kDefaultTop;
    LockSettings lock;
};

// Throws InputError for an unknown or missing input and for any value out of its form or range.
Request readRequest(Command command, const nlohmann::json& inputs, Naming naming);

}  // namespace report
