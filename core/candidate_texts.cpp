/*
 * Turns each register candidate into the table's cells: one text and one sort number per column,
 * both taken from the same fields of the candidate, so that a column sorts by the quantity its
 * text shows. The column headings and tips sit in an array indexed by column number, and the
 * warning mark's tooltip joins the candidate's warning sentences.
 */
#include "core/candidate_texts.h"

#include "core/oscillator_text.h"
#include "core/presentation.h"

namespace core {

namespace {

// "+4166.7", "-2000.0", and "0.0" for exact hits, whose error is zero or a last-bit remainder.
std::string ppmText(double ppm) {
    // Rounding to one decimal can give "-0.0" for a tiny negative error and "0.0" for a tiny
    // positive one; both show as "0.0", and a "+" goes only on a positive error whose text is not
    // "0.0", so 0.03 shows "0.0" and 4166.67 shows "+4166.7".
    std::string text = formatFixed(ppm, 1);
    if (text == "-0.0") {
        return "0.0";
    }
    return ppm > 0.0 && text != "0.0" ? "+" + text : text;
}

}  // namespace

// One entry per column, in the order of CandidateColumn, since a column is looked up by its
// number; a new column needs its entry at the same place.
const std::array<CandidateColumnInfo, kCandidateColumnCount> kCandidateColumns{{
    {"#", "The finder's ranking: closest to the target, then the faster reference"},
    {"Oscillator\nMHz", "Oscillator frequency"},
    {"REFDV", "Reference divider register"},
    {"SYNR", "Synthesizer register"},
    {"Bus\nMHz", "CPU bus frequency, as the calculator shows it"},
    {"Error\nppm", "Distance of the bus frequency from the target, in parts per million"},
    {"Reference\nMHz", "Reference frequency: oscillator / (REFDV + 1)"},
    {"VCO\nMHz", "VCO frequency: 2 × (SYNR + 1) × reference"},
    {"R", "Series resistor"},
    {"C", "Series capacitor"},
    {"Cp", "Parallel capacitor"},
    {"Lock\ntime", "Approximate lock time"},
    {"Damping", "Damping ratio of the loop with these parts"},
    {"Phase\nmargin", "Phase margin of the loop with these parts"},
    {"!", "Marked when the loop analysis warns; the mark's tooltip says why"},
}};

std::string candidateCellText(const RegisterCandidate& c, CandidateColumn column) {
    switch (column) {
        case CandidateColumn::Rank:
            return {};
        case CandidateColumn::Oscillator:
            return shortestOscillatorText(c.oscillatorMHz);
        case CandidateColumn::Refdv:
            return std::to_string(c.refdv);
        case CandidateColumn::Synr:
            return std::to_string(c.synr);
        case CandidateColumn::Bus:
            // The live text the calculator's bus field shows for this pair.
            return formatBusFrequency(c.clock.busMHz);
        case CandidateColumn::ErrorPpm:
            return ppmText(c.errorPpm);
        case CandidateColumn::Reference:
            return formatFixed(c.clock.referenceMHz, 3);
        case CandidateColumn::Vco:
            return formatFixed(c.clock.vcoMHz, 3);
        case CandidateColumn::Resistor:
            return c.texts.rValue;
        case CandidateColumn::Capacitor:
            return c.texts.cValue;
        case CandidateColumn::ParallelCapacitor:
            return c.texts.cpValue;
        case CandidateColumn::LockTime:
            // The lock-time text gets its unit here; the other part texts are shown as they are.
            return c.texts.lockValue + " ms";
        case CandidateColumn::Damping:
            return formatFixed(c.figures.dampingRatio, 2);
        case CandidateColumn::PhaseMargin:
            return formatFixed(c.figures.phaseMarginDeg, 1) + "°";
        case CandidateColumn::Warning:
            // Only a candidate with warnings is marked; candidateWarningsText gives the mark's
            // tooltip.
            return c.warnings.empty() ? std::string() : std::string("⚠");
    }
    // Reached only by a column number outside the enum, which then shows nothing.
    return {};
}

double candidateSortValue(const RegisterCandidate& c, std::size_t solverIndex,
                          CandidateColumn column) {
    switch (column) {
        case CandidateColumn::Rank:
            // The rank sorts by the solver's own order, so ascending restores the ranking.
            return static_cast<double>(solverIndex);
        case CandidateColumn::Oscillator:
            return static_cast<double>(c.oscillatorMHz);
        case CandidateColumn::Refdv:
            return c.refdv;
        case CandidateColumn::Synr:
            return c.synr;
        case CandidateColumn::Bus:
            return c.clock.busMHz;
        case CandidateColumn::ErrorPpm:
            return c.errorPpm;
        case CandidateColumn::Reference:
            return c.clock.referenceMHz;
        case CandidateColumn::Vco:
            return c.clock.vcoMHz;
        case CandidateColumn::Resistor:
            return c.design.resistanceOhms;
        case CandidateColumn::Capacitor:
        case CandidateColumn::ParallelCapacitor:
            return c.design.capacitanceFarads;
        case CandidateColumn::LockTime:
            return c.design.lockTimeSeconds;
        case CandidateColumn::Damping:
            return c.figures.dampingRatio;
        case CandidateColumn::PhaseMargin:
            return c.figures.phaseMarginDeg;
        case CandidateColumn::Warning:
            // Sorting by warning count puts candidates without warnings first in ascending order.
            return static_cast<double>(c.warnings.size());
    }
    return 0.0;
}

std::string candidateWarningsText(const RegisterCandidate& candidate) {
    std::string text;
    for (const LoopWarning warning : candidate.warnings) {
        // A line break goes between sentences only, so no warnings give an empty text and one
        // warning gives its sentence alone.
        text.append(text.empty() ? "" : "\n").append(warningMessage(warning));
    }
    return text;
}

}  // namespace core
