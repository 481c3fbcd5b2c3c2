// What designing with core::exp instead of the C library's exp changes: over random oscillator
// frequencies and every REFDV, SYNR, margin and series whose bus stays within the limit, counts
// the designs whose gain product, C, R or lock time differ in any bit, and lists every design
// whose texts or whose rounded C or R differ.
//
//     torvo_exp_design_compare [oscillator count, default 2000]
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/presentation.h"

namespace {

// Wrapping std::exp gives a single non-overloaded function that can be passed to designFilterWith
// in place of core::exp.
double libraryExp(double x) {
    return std::exp(x);
}

// Compares the bit patterns, so any difference down to the last bit is counted, unlike ==, which
// treats +0 and -0 as equal and NaN as unequal to itself.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// All six texts must match; a difference in any one marks the design's texts as changed.
bool sameTexts(const core::ResultTexts& a, const core::ResultTexts& b) {
    return a.busFreq == b.busFreq && a.rValue == b.rValue && a.cValue == b.cValue &&
           a.cpValue == b.cpValue && a.lockValue == b.lockValue && a.lockTime == b.lockTime;
}

// Oscillators of every size the registers can bring within the bus limit, half of them in the
// range of common crystals.
float randomOscillator(std::mt19937_64& random, long index) {
    // Even indices draw uniformly from 0 to 50 MHz. Odd indices draw a log-uniform exponent from
    // -2 to log10(400), so those oscillators span 0.01 to 400 MHz; an exponent of -2, for example,
    // gives 0.01 MHz.
    if (index % 2 == 0) {
        return static_cast<float>(std::uniform_real_distribution<double>(0.0, 50.0)(random));
    }
    const double exponent = std::uniform_real_distribution<double>(-2.0, std::log10(400.0))(random);
    return static_cast<float>(std::pow(10.0, exponent));
}

// Each field counts designs with at least one differing bit in that result. anyResult counts
// designs where any of the four differ, and texts counts those among them whose formatted texts
// differ.
struct Counts {
    long designs = 0;
    long gainProduct = 0;
    long capacitance = 0;
    long resistance = 0;
    long lockTime = 0;
    long anyResult = 0;
    long texts = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // strtol yields 0 for a non-numeric argument, and a negative value also stops the loop at
    // once; either way the run reports 0 designs.
    const long oscillators = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    const core::DeviceConstants constants;
    // The fixed seed makes the oscillator sequence, and so the whole report, the same on every
    // run.
    std::mt19937_64 random(14);
    Counts counts;
    for (long i = 0; i < oscillators; ++i) {
        const float oscillatorMHz = randomOscillator(random, i);
        for (int refdv = 0; refdv <= 15; ++refdv) {
            for (int synr = 0; synr <= 63; ++synr) {
                const core::ClockFrequencies clock = core::computeClock(oscillatorMHz, refdv, synr);
                // The uniform draw can return exactly 0, and a NaN would also fail `> 0`, so both
                // are skipped along with clocks over the bus limit.
                if (!(oscillatorMHz > 0.0f) || core::isOverBusLimit(clock)) {
                    continue;
                }
                for (const auto margin : {core::StabilityMargin::Low, core::StabilityMargin::Medium,
                                          core::StabilityMargin::High}) {
                    for (const auto series :
                         {core::ResistorSeries::E12, core::ResistorSeries::E24}) {
                        const core::DesignInputs inputs{oscillatorMHz, refdv, synr, margin, series};
                        const core::FilterDesign ours =
                            core::designFilter(inputs, clock, constants);
                        // Both designs get the same inputs, clock and constants, so any difference
                        // comes only from the exponential function used.
                        const core::FilterDesign library =
                            core::designFilterWith(libraryExp, inputs, clock, constants);
                        ++counts.designs;
                        const bool gain = !sameBits(ours.gainProduct, library.gainProduct);
                        const bool c = !sameBits(ours.capacitanceFarads, library.capacitanceFarads);
                        const bool r = !sameBits(ours.resistanceOhms, library.resistanceOhms);
                        const bool lock = !sameBits(ours.lockTimeSeconds, library.lockTimeSeconds);
                        // Each bool adds 0 or 1 to its counter.
                        counts.gainProduct += gain;
                        counts.capacitance += c;
                        counts.resistance += r;
                        counts.lockTime += lock;
                        // Designs identical in all four results are skipped before formatting, so
                        // text differences are only checked among designs with some changed bit.
                        if (!(gain || c || r || lock)) {
                            continue;
                        }
                        ++counts.anyResult;
                        const auto bus = static_cast<float>(clock.busMHz);
                        const core::ResultTexts ourTexts = core::formatResults(bus, ours);
                        const core::ResultTexts libraryTexts = core::formatResults(bus, library);
                        const bool texts = !sameTexts(ourTexts, libraryTexts);
                        counts.texts += texts;
                        // A line is printed when the texts differ or when C or R differs in any
                        // bit. A design where only the gain product or lock time changed, with
                        // matching texts, is counted but not printed.
                        if (texts || c || r) {
                            std::printf(
                                "knife edge: osc %a (%.9g) MHz, REFDV %d, SYNR %d, margin %d, "
                                "series %s: C %s / %s, R %s / %s, lock \"%s\" / \"%s\"\n",
                                static_cast<double>(oscillatorMHz),
                                static_cast<double>(oscillatorMHz), refdv, synr,
                                static_cast<int>(margin),
                                series == core::ResistorSeries::E12 ? "E12" : "E24",
                                ourTexts.cValue.c_str(), libraryTexts.cValue.c_str(),
                                ourTexts.rValue.c_str(), libraryTexts.rValue.c_str(),
                                ourTexts.lockTime.c_str(), libraryTexts.lockTime.c_str());
                        }
                    }
                }
            }
        }
    }
    // The summary gives the total number of designs, then the per-field counts, the any-result
    // count and the text count from the Counts fields.
    std::printf(
        "%ld designs; last bit changed against the C library's exp: gain product %ld, C %ld, "
        "R %ld, lock time %ld, any %ld; texts changed %ld\n",
        counts.designs, counts.gainProduct, counts.capacitance, counts.resistance, counts.lockTime,
        counts.anyResult, counts.texts);
}
