/*
 * Turns one subcommand's inputs, a JSON object whichever way they came, into a Request, throwing
 * InputError at the first input it refuses. readRequest first checks every key against the table
 * that inputsOf gives for the command. It then reads each value through an InputReader, which
 * finds keys and builds messages naming the input by option or by key. Small readers, one per kind
 * of value, each return a value or refuse: bounded whole numbers, choices, parts, window-style
 * fields and the lock's settings. Absent optional inputs keep the Request's defaults.
 */
#include "report/request.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "core/engineering_value.h"
#include "core/lock_fields.h"
#include "core/loop_inputs.h"
#include "core/number_conversion.h"

namespace report {

namespace {

using nlohmann::json;

// Each entry ties an Input to its batch key and its command-line option; the key is what
// refuseUnknownInputs matches and InputReader::find looks up, while the option is only used in
// messages under Naming::Option.
constexpr InputInfo kOsc{Input::Osc, "osc", "--osc"};
constexpr InputInfo kRefdv{Input::Refdv, "refdv", "--refdv"};
constexpr InputInfo kSynr{Input::Synr, "synr", "--synr"};
constexpr InputInfo kMargin{Input::Margin, "margin", "--margin"};
constexpr InputInfo kSeries{Input::Series, "series", "--series"};
constexpr InputInfo kR{Input::R, "r", "--r"};
constexpr InputInfo kC{Input::C, "c", "--c"};
constexpr InputInfo kCp{Input::Cp, "cp", "--cp"};
constexpr InputInfo kTolR{Input::TolR, "tol_r", "--tol-r"};
constexpr InputInfo kTolC{Input::TolC, "tol_c", "--tol-c"};
constexpr InputInfo kTolGain{Input::TolGain, "tol_gain", "--tol-gain"};
constexpr InputInfo kPoints{Input::Points, "points", "--points"};
constexpr InputInfo kBus{Input::Bus, "bus", "--bus"};
constexpr InputInfo kWithin{Input::Within, "within", "--within"};
constexpr InputInfo kTop{Input::Top, "top", "--top"};
constexpr InputInfo kFromRefdv{Input::FromRefdv, "from_refdv", "--from-refdv"};
constexpr InputInfo kFromSynr{Input::FromSynr, "from_synr", "--from-synr"};
constexpr InputInfo kFromBus{Input::FromBus, "from_bus", "--from-bus"};
constexpr InputInfo kSwitchWindow{Input::SwitchWindow, "switch_window", "--switch-window"};
constexpr InputInfo kTol{Input::Tol, "tol", "--tol"};
constexpr InputInfo kSpan{Input::Span, "span", "--span"};
constexpr InputInfo kTrajectory{Input::Trajectory, "trajectory", "--trajectory"};

// Per-command tables, handed out as spans by inputsOf; a key missing from a command's table is
// refused as unknown before any value is read, which is why readRequest can look for points or r
// whatever the command.
constexpr std::array kDesignInputs{kOsc, kRefdv, kSynr, kMargin, kSeries};
constexpr std::array kAnalyseInputs{kOsc, kRefdv, kSynr, kMargin, kSeries, kR,
                                    kC,   kCp,    kTolR, kTolC,   kTolGain};
constexpr std::array kCurveInputs{kOsc, kRefdv, kSynr, kMargin, kSeries, kR, kC, kCp, kPoints};
constexpr std::array kSolveInputs{kBus, kOsc, kWithin, kMargin, kSeries, kTop};
constexpr std::array kLockInputs{kOsc, kRefdv, kSynr,      kMargin,   kSeries,  kR,
                                 kC,   kCp,    kFromRefdv, kFromSynr, kFromBus, kSwitchWindow,
                                 kTol, kSpan,  kTrajectory};
// The design report: the analysis's inputs and the lock's settings, the lock always with its curve.
constexpr std::array kReportInputs{
    kOsc,     kRefdv,     kSynr,     kMargin,  kSeries,       kR,   kC,   kCp, kTolR, kTolC,
    kTolGain, kFromRefdv, kFromSynr, kFromBus, kSwitchWindow, kTol, kSpan};

// Upper bounds for refdv and synr and for their from_ counterparts, checked by readBounded against
// a lower bound of 0.
constexpr int kMaxRefdv = 15;
constexpr int kMaxSynr = 63;

// Cuts at 60 bytes and appends "...", so a 100-byte value shows as its first 60 bytes and three
// dots; the cut can split a multibyte UTF-8 character, which the dump in quotedText then replaces.
std::string shortened(std::string text) {
    constexpr std::size_t kShownLength = 60;
    if (text.size() > kShownLength) {
        text.resize(kShownLength);
        text += "...";
    }
    return text;
}

}  // namespace

// Drops exactly one trailing full stop; a sentence ending in two keeps one, and a sentence without
// one comes back unchanged.
std::string withoutFullStop(std::string_view sentence) {
    if (sentence.ends_with('.')) {
        sentence.remove_suffix(1);
    }
    return std::string(sentence);
}

std::string quotedText(std::string_view text) {
    // Indent -1 keeps it on one line, ensure_ascii false leaves valid UTF-8 as it is, and the
    // replace handler puts U+FFFD in place of invalid bytes instead of throwing.
    return json(shortened(std::string(text))).dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// A value as a message shows it: texts quoted, numbers and literals in their JSON form, arrays and
// objects only by kind (writing out a deeply nested one would take as deep a recursion).
std::string shown(const json& value) {
    if (value.is_string()) {
        return quotedText(value.get_ref<const std::string&>());
    }
    if (value.is_array()) {
        return "[...]";
    }
    if (value.is_object()) {
        return "{...}";
    }
    // Numbers, booleans and null dump short, but a very long number text is still cut by
    // shortened.
    return shortened(value.dump());
}

// Reads the values of one set of inputs, naming them in messages as the user wrote them.
class InputReader {
public:
    // Keeps a reference to the inputs, so the JSON object must outlive the reader; readRequest
    // makes the reader local to one call.
    InputReader(const json& inputs, Naming naming) : inputs_(inputs), naming_(naming) {}

    std::string name(const InputInfo& info) const {
        return std::string(naming_ == Naming::Option ? info.option : info.key);
    }
    const json* find(const InputInfo& info) const {
        const auto found = inputs_.find(info.key);
        return found == inputs_.end() ? nullptr : &*found;
    }
    // Absence throws missing-input; a present value of the wrong kind is left for the caller to
    // refuse.
    const json& required(const InputInfo& info) const {
        const json* value = find(info);
        if (value == nullptr) {
            throw InputError{"missing-input", name(info) + " is required"};
        }
        return *value;
    }
    // Being noreturn lets readers such as readMargin end without a return after it; the message is
    // the name, the shown value and the complaint, e.g. --osc: "abc" is not a frequency in MHz
    // (examples: ...).
    [[noreturn]] void refuse(const InputInfo& info, const json& value,
                             std::string_view complaint) const {
        throw InputError{"invalid-value",
                         name(info) + ": " + shown(value) + " " + std::string(complaint)};
    }

private:
    const json& inputs_;
    Naming naming_;
};

float readOscillator(const InputReader& reader) {
    const json& value = reader.required(kOsc);
    // Only a string is taken, so the oscillator goes through the same parser as the window's text
    // field; a JSON number 8 is refused rather than converted.
    if (!value.is_string()) {
        reader.refuse(kOsc, value,
                      "must be a string such as \"8\", read exactly as the window reads it");
    }
    const core::OscillatorValue read =
        core::parseOscillatorMHz(value.get_ref<const std::string&>());
    // NotPositive gets its own words; every other parse error falls to the generic message below.
    if (read.error == core::ReadError::NotPositive) {
        reader.refuse(kOsc, value, "must be above zero");
    }
    if (read.error != core::ReadError::None) {
        reader.refuse(kOsc, value, "is not a frequency in MHz (examples: 8, 14.745, 1.8432)");
    }
    return read.megahertz;
}

// A whole number as text (decimal digits, no sign, no leading zero) or as a JSON integer.
// Texts too long for long long are out of range like any other large number.
std::optional<long long> wholeNumber(const json& value) {
    constexpr long long kLargest = std::numeric_limits<long long>::max();
    // An unsigned JSON value above long long's range is clamped to its largest value, so the
    // caller's range check reports it as out of range rather than as not a number.
    if (value.is_number_unsigned()) {
        return static_cast<long long>(
            std::min<std::uint64_t>(value.get<std::uint64_t>(), kLargest));
    }
    // Negative JSON integers pass through as they are, so -1 for refdv is reported as out of
    // range, not as not a whole number.
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    const bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    // Refuses signs, points, spaces, empty text and leading zeros: "7" and "0" pass, while "07",
    // "+7" and "7.0" do not.
    if (!digitsOnly || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    long long number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    // With digits only, from_chars can fail here only by overflow, so twenty nines become kLargest
    // and are then refused as out of range.
    return result.ec == std::errc{} ? number : kLargest;
}

// Two stages with different words: "x" gives "is not a register value (0 to 15)", while 16 gives
// "is out of range (0 to 15)"; the check runs on long long before the cast, so the cast never
// truncates.
int readBounded(const InputReader& reader, const InputInfo& info, const json& value, int minimum,
                int maximum, std::string_view what) {
    const std::string range = std::to_string(minimum) + " to " + std::to_string(maximum);
    const std::optional<long long> number = wholeNumber(value);
    if (!number) {
        reader.refuse(info, value, "is not " + std::string(what) + " (" + range + ")");
    }
    if (*number < minimum || *number > maximum) {
        reader.refuse(info, value, "is out of range (" + range + ")");
    }
    return static_cast<int>(*number);
}

// ASCII letters only; other bytes pass unchanged, so choices match case-insensitively only for
// Latin letters.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The lower-case text of a string value, or none for any other value.
std::optional<std::string> choiceText(const json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    return lowerCase(value.get<std::string>());
}

// Absent means Medium; a present value that reads as no margin is refused, not defaulted.
core::StabilityMargin readMargin(const InputReader& reader) {
    const json* value = reader.find(kMargin);
    if (value == nullptr) {
        return core::StabilityMargin::Medium;
    }
    // A non-string gives no text, compares unequal to every choice and is refused; "LOW" and "Low"
    // both match low.
    const std::optional<std::string> text = choiceText(*value);
    if (text == "low") {
        return core::StabilityMargin::Low;
    }
    if (text == "medium") {
        return core::StabilityMargin::Medium;
    }
    if (text == "high") {
        return core::StabilityMargin::High;
    }
    reader.refuse(kMargin, *value, "is not a stability margin (low, medium or high)");
}

core::ResistorSeries readSeries(const InputReader& reader) {
    const json* value = reader.find(kSeries);
    if (value == nullptr) {
        // Absent means E24; "E12" and "e12" both read as E12 after lowerCase.
        return core::ResistorSeries::E24;
    }
    const std::optional<std::string> text = choiceText(*value);
    if (text == "e12") {
        return core::ResistorSeries::E12;
    }
    if (text == "e24") {
        return core::ResistorSeries::E24;
    }
    reader.refuse(kSeries, *value, "is not a resistor series (e12 or e24)");
}

// A JSON number is a double already (the JSON reader rounds its text correctly), so it only
// has to be usable.
core::PartValue partFromNumber(double number) {
    // Written as !(number > 0.0) so that NaN, zero and negatives all land here.
    if (!(number > 0.0)) {
        return {0.0, core::ReadError::NotPositive};
    }
    // Subnormal values below the smallest normal double, such as 1e-310, count as too small.
    if (number < std::numeric_limits<double>::min()) {
        return {0.0, core::ReadError::TooSmall};
    }
    return {number, core::ReadError::None};
}

std::optional<double> readPart(const InputReader& reader, const InputInfo& info,
                               core::Quantity quantity) {
    const json* value = reader.find(info);
    if (value == nullptr) {
        return std::nullopt;
    }
    const bool resistance = quantity == core::Quantity::Resistance;
    // Starts as NotANumber, so a boolean, null, array or object is refused with the example
    // message, just like unreadable text.
    core::PartValue read{0.0, core::ReadError::NotANumber};
    if (value->is_string()) {
        // The quantity goes to the parser, so a resistance unit given for c comes back as
        // WrongUnit rather than NotANumber.
        read = core::parseEngineeringValue(value->get_ref<const std::string&>(), quantity);
    } else if (value->is_number()) {
        read = partFromNumber(value->get<double>());
    }
    // Each error case calls refuse, which never returns, so the cases do not fall through into one
    // another.
    switch (read.error) {
        case core::ReadError::None:
            return read.value;
        case core::ReadError::NotANumber:
            reader.refuse(info, *value,
                          resistance ? "is not a resistance (examples: 4k7, 4.7k, 5100, 10kohm)"
                                     : "is not a capacitance (examples: 2n2, 2.2n, 220p, 1e-9)");
        case core::ReadError::WrongUnit:
            reader.refuse(info, *value,
                          resistance ? "is not a resistance: its unit is one of capacitance"
                                     : "is not a capacitance: its unit is one of resistance");
        case core::ReadError::NotPositive:
            reader.refuse(info, *value, "must be above zero");
        case core::ReadError::TooLarge:
            reader.refuse(info, *value, "is too large");
        case core::ReadError::TooSmall:
            reader.refuse(info, *value, "is too small");
    }
    return std::nullopt;
}

// A plain decimal number as text (digits, point, exponent; no inf, nan or hexadecimal) within
// the range of a double, or a JSON number (which the JSON reader keeps within it).
std::optional<double> plainNumber(const json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    // Character filter ahead of core::readDecimal: any other letter, space or x is refused
    // outright, so "inf", "nan" and "0x10" never reach the parser.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
    double number = 0.0;
    const char* end = text.data() + text.size();
    const auto result = plain ? core::readDecimal(text.data(), end, number)
                              : std::from_chars_result{text.data(), std::errc::invalid_argument};
    // The parse must succeed and also consume the whole text: "1e3" gives 1000, but "1.2.3" stops
    // early and is refused.
    if (result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return number;
}

using FieldReader = core::FieldReading (*)(std::string_view);
using ValueReader = core::FieldReading (*)(double);

// A setting the window and the page read from a field of theirs: a text as the field's text, a
// JSON number as its value, refused with the same words.
std::optional<double> readField(const InputReader& reader, const InputInfo& info,
                                FieldReader readText, ValueReader readNumber) {
    const json* value = reader.find(info);
    if (value == nullptr) {
        return std::nullopt;
    }
    core::FieldReading reading{std::nullopt, {}};
    if (value->is_number()) {
        reading = readNumber(value->get<double>());
    } else if (value->is_string()) {
        reading = readText(value->get_ref<const std::string&>());
    } else {
        // Any other kind is read as an empty field, so whether and how it is refused is decided by
        // the field's own handling of empty text.
        reading = readText({});
    }
    if (!reading.value) {
        // The core reasons are sentences; the full stop is dropped so the refusal matches the
        // other messages, which end without one.
        reader.refuse(info, *value, withoutFullStop(reading.reason));
    }
    return reading.value;
}

// An absent tolerance gives the caller's default, which readRequest takes from a default
// core::Tolerances.
double readTolerance(const InputReader& reader, const InputInfo& info, double defaultPct) {
    return readField(reader, info, core::readPercentField, core::readPercentValue)
        .value_or(defaultPct);
}

double readTargetBus(const InputReader& reader) {
    // Checks run in order: not a number, not above zero, above core::maxBusMHz; "-5" passes
    // plainNumber and is refused by the second check.
    const json& value = reader.required(kBus);
    const std::optional<double> megahertz = plainNumber(value);
    if (!megahertz) {
        reader.refuse(kBus, value, "is not a frequency in MHz (examples: 24, 16, 7.3728)");
    }
    if (!(*megahertz > 0.0)) {
        reader.refuse(kBus, value, "must be above zero");
    }
    if (*megahertz > static_cast<double>(core::maxBusMHz)) {
        reader.refuse(kBus, value, "is above the bus limit of 25 MHz");
    }
    return *megahertz;
}

std::optional<double> readWithin(const InputReader& reader) {
    return readField(reader, kWithin, core::readWithinField, core::readWithinValue);
}

LockSettings readLockSettings(const InputReader& reader) {
    LockSettings lock;
    const json* fromRefdv = reader.find(kFromRefdv);
    const json* fromSynr = reader.find(kFromSynr);
    // The old registers come as a pair: giving only from_refdv throws missing-input saying
    // from_synr is required with from_refdv, and the reverse for from_synr alone.
    if ((fromRefdv == nullptr) != (fromSynr == nullptr)) {
        const bool refdvGiven = fromRefdv != nullptr;
        throw InputError{"missing-input", reader.name(refdvGiven ? kFromSynr : kFromRefdv) +
                                              " is required with " +
                                              reader.name(refdvGiven ? kFromRefdv : kFromSynr)};
    }
    if (fromRefdv != nullptr) {
        lock.fromRefdv =
            readBounded(reader, kFromRefdv, *fromRefdv, 0, kMaxRefdv, "a register value");
        lock.fromSynr = readBounded(reader, kFromSynr, *fromSynr, 0, kMaxSynr, "a register value");
    }
    lock.fromBusMHz = readField(reader, kFromBus, core::readOldBusField, core::readOldBusValue);
    // Checked after both have been read, so a malformed value is reported before the conflict;
    // from_bus alone, or the register pair alone, is allowed.
    if (lock.fromBusMHz && lock.fromRefdv) {
        throw InputError{"conflicting-inputs", reader.name(kFromBus) + " cannot be given with " +
                                                   reader.name(kFromRefdv) + " and " +
                                                   reader.name(kFromSynr) +
                                                   ": the relock starts from one old bus"};
    }
    // Defaults come from a default-constructed LockSettings, so the header's member initialisers
    // apply to any setting that is absent.
    const LockSettings defaults;
    lock.switchWindowPct =
        readField(reader, kSwitchWindow, core::readSwitchWindowField, core::readSwitchWindowValue)
            .value_or(defaults.switchWindowPct);
    lock.lockBandPct = readField(reader, kTol, core::readLockBandField, core::readLockBandValue)
                           .value_or(defaults.lockBandPct);
    // No default here: none leaves the span to the simulation.
    lock.spanSeconds = readField(reader, kSpan, core::readSpanField, core::readSpanValue);
    if (const json* trajectory = reader.find(kTrajectory)) {
        // Only a JSON boolean is accepted; the text "true" is refused.
        if (!trajectory->is_boolean()) {
            reader.refuse(kTrajectory, *trajectory, "must be true or false");
        }
        lock.trajectory = trajectory->get<bool>();
    }
    return lock;
}

// Runs before any value is read, so an unknown key is reported even when a required input is also
// missing; the first unknown key in the object's iteration order is the one that throws.
void refuseUnknownInputs(Command command, const json& inputs) {
    const std::span<const InputInfo> taken = inputsOf(command);
    for (const auto& item : inputs.items()) {
        const bool known = std::any_of(taken.begin(), taken.end(), [&](const InputInfo& info) {
            return info.key == item.key();
        });
        if (!known) {
            std::string accepted;
            for (const InputInfo& info : taken) {
                // Comma-separated list of the accepted keys in table order, built only once a key
                // has been found unknown.
                accepted += accepted.empty() ? "" : ", ";
                accepted += info.key;
            }
            if (command == Command::Report) {
                // The report's text keys are listed as taken although its table lacks them,
                // because the front end removes them from the line before this check.
                for (const std::string_view key : kReportTextKeys) {
                    accepted.append(", ").append(key);
                }
            }
            throw InputError{"unknown-input", "unknown input " + quotedText(item.key()) +
                                                  " (taken: " + accepted + ")"};
        }
    }
}

}  // namespace

// Spans over the static tables; the empty span after the switch is what a value outside the enum
// gets, and it would make every input unknown.
std::span<const InputInfo> inputsOf(Command command) {
    switch (command) {
        case Command::Design:
            return kDesignInputs;
        case Command::Analyse:
            return kAnalyseInputs;
        case Command::Response:
        case Command::Transient:
            return kCurveInputs;
        case Command::Solve:
            return kSolveInputs;
        case Command::Lock:
            return kLockInputs;
        case Command::Report:
            return kReportInputs;
    }
    return {};
}

Request readRequest(Command command, const json& inputs, Naming naming) {
    // Unknown keys are refused first; after that, any absent input keeps its Request default.
    refuseUnknownInputs(command, inputs);
    const InputReader reader(inputs, naming);

    Request request;
    request.command = command;
    // Only solve decides hasOscillator from the presence of osc; for every other command it stays
    // true, so readOscillator makes osc required.
    if (command == Command::Solve) {
        request.targetBusMHz = readTargetBus(reader);
        request.hasOscillator = reader.find(kOsc) != nullptr;
        request.withinPct = readWithin(reader);
        if (const json* top = reader.find(kTop)) {
            request.top = readBounded(reader, kTop, *top, 1, kMaxTop, "a number of candidates");
        }
    }
    if (request.hasOscillator) {
        request.inputs.oscillatorMHz = readOscillator(reader);
        // The raw text is kept beside the float for echoes; it is a string by now because
        // readOscillator refuses any other kind.
        request.oscillatorText = reader.required(kOsc).get<std::string>();
    }
    // Solve leaves refdv and synr at DesignInputs' defaults; every other command requires both.
    if (command != Command::Solve) {
        request.inputs.refdv =
            readBounded(reader, kRefdv, reader.required(kRefdv), 0, kMaxRefdv, "a register value");
        request.inputs.synr =
            readBounded(reader, kSynr, reader.required(kSynr), 0, kMaxSynr, "a register value");
    }
    request.inputs.margin = readMargin(reader);
    request.inputs.series = readSeries(reader);

    // Each part is optional; commands whose table lacks r, c or cp have those keys refused as
    // unknown, so here they stay none.
    request.resistanceOhms = readPart(reader, kR, core::Quantity::Resistance);
    request.capacitanceFarads = readPart(reader, kC, core::Quantity::Capacitance);
    request.parallelCapacitanceFarads = readPart(reader, kCp, core::Quantity::Capacitance);
    const core::Tolerances defaults;
    request.tolerances.resistancePct = readTolerance(reader, kTolR, defaults.resistancePct);
    request.tolerances.capacitancePct = readTolerance(reader, kTolC, defaults.capacitancePct);
    request.tolerances.gainPct = readTolerance(reader, kTolGain, defaults.gainPct);
    // Inputs a subcommand does not take were refused above, so the absent ones keep defaults.
    if (const json* points = reader.find(kPoints)) {
        request.points =
            readBounded(reader, kPoints, *points, kMinPoints, kMaxPoints, "a number of points");
    }
    if (command == Command::Lock || command == Command::Report) {
        request.lock = readLockSettings(reader);
        // A report always carries the trajectory, whatever was given; lock keeps the user's
        // choice, false when absent.
        request.lock.trajectory = request.lock.trajectory || command == Command::Report;
    }
    return request;
}

}  // namespace report
