/*
 * Reads the finder's typed fields into a SolverRequest and stops at the first field that fails,
 * with a sentence for the user. It also words the finder's status line and picks the text that a
 * row's Use puts into the calculator. The oscillator is read the way the calculator reads it, so
 * oscillatorEntry can tell whether the calculator already holds a row's oscillator. When no text
 * fits the field, unusableRowReason gives the reason instead.
 */
#include "core/finder_query.h"

#include <cmath>

#include "core/c_scan.h"
#include "core/calculator_form.h"
#include "core/loop_inputs.h"
#include "core/number_conversion.h"
#include "core/oscillator_text.h"

namespace core {

namespace {

FinderQuery refuse(std::string problem) {
    // An empty optional always travels with a non-empty problem; success returns an empty problem
    // instead.
    return {std::nullopt, std::move(problem)};
}

}  // namespace

std::optional<float> readCalculatorOscillator(std::string_view text) {
    float megahertz = 0.0f;
    // The negated comparison also rejects NaN, and isfinite rejects infinity; anything but exactly
    // one scanned value fails.
    if (scanFloat(text, megahertz) != 1 || !(megahertz > 0.0f) || !std::isfinite(megahertz)) {
        return std::nullopt;
    }
    return megahertz;
}

FinderQuery readFinderQuery(const FinderFields& fields) {
    SolverRequest request{};
    request.margin = fields.margin;
    request.series = fields.series;
    // With Any standard crystal ticked the oscillator field is not read at all and oscillatorMHz
    // stays empty.
    if (!fields.anyCrystal) {
        request.oscillatorMHz = readCalculatorOscillator(fields.oscillator);
        if (!request.oscillatorMHz) {
            return refuse("Enter the oscillator frequency in MHz, or tick Any standard crystal.");
        }
    }
    const std::optional<double> target = readPlainNumber(fields.target);
    // Blankness is checked before the parse result, so an empty field asks for a value instead of
    // calling it no number.
    if (trimBlanks(fields.target).empty()) {
        return refuse("Enter the bus frequency you want, in MHz.");
    }
    if (!target) {
        return refuse("The bus frequency must be a number of MHz, such as 24 or 16.5.");
    }
    if (!(*target > 0.0)) {
        return refuse("The bus frequency must be above 0 MHz.");
    }
    // maxBusMHz is widened to double so that the comparison is made at the target's own precision.
    if (*target > static_cast<double>(maxBusMHz)) {
        return refuse("The bus frequency cannot be above 25 MHz, the device's limit.");
    }
    request.targetBusMHz = *target;
    const FieldReading within = readWithinField(fields.within);
    if (!within.value) {
        // within.reason completes the sentence begun by "The tolerance ".
        return refuse("The tolerance " + within.reason);
    }
    request.withinPct = within.value;
    return {request, {}};
}

std::string finderStatus(const FinderFields& fields, std::size_t candidateCount) {
    // The status repeats the fields as typed, trimmed of blanks but not reformatted.
    const std::string target(trimBlanks(fields.target));
    const std::string within(trimBlanks(fields.within));
    if (candidateCount == 0) {
        return fields.anyCrystal
                   ? "No standard crystal reaches " + target + " MHz within ±" + within + " %."
                   : "No REFDV and SYNR bring " + std::string(trimBlanks(fields.oscillator)) +
                         " MHz within ±" + within + " % of " + target + " MHz.";
    }
    const std::string count = candidateCount == 1 ? std::string("1 candidate")
                                                  : std::to_string(candidateCount) + " candidates";
    return count + " within ±" + within + " % of " + target + " MHz, best first.";
}

std::optional<std::string> oscillatorEntry(const RegisterCandidate& candidate,
                                           std::string_view calculatorOscillator,
                                           std::string_view rowsOscillator) {
    // An unreadable calculator field gives an empty optional, which never equals the row's value,
    // so the field is then replaced.
    if (readCalculatorOscillator(calculatorOscillator) == candidate.oscillatorMHz) {
        return std::string();
    }
    const int fieldChars = maxFieldChars(FormField::Oscillator);
    const std::string shortest = shortestOscillatorText(candidate.oscillatorMHz);
    // The finder's own text comes first and the shortest text second; a candidate is used only
    // when it is non-empty and fits the field's character limit.
    for (const std::string_view text : {rowsOscillator, std::string_view(shortest)}) {
        if (!text.empty() && text.size() <= static_cast<std::size_t>(fieldChars)) {
            return std::string(text);
        }
    }
    // No value here is the case for which unusableRowReason supplies the message.
    return std::nullopt;
}

std::string unusableRowReason(const RegisterCandidate& candidate) {
    return "The calculator's oscillator field takes six characters, too few for " +
           shortestOscillatorText(candidate.oscillatorMHz) + " MHz: this row cannot be used there.";
}

}  // namespace core
