/*
 * Builds the DesignRecord these tests expect the calculator to complete. It computes the clock
 * from the registers, designs the filter with default device constants and formats the results
 * with the bus narrowed to float. The typed text is stored as given and is never read into
 * oscillatorMHz, so tests can pair any text with any frequency.
 */
#pragma once

#include <string>
#include <utility>

#include "core/design_report.h"

namespace test {

// The design the calculator completes for these inputs, as it records it.
inline core::DesignRecord designRecord(std::string oscillatorText, float oscillatorMHz, int refdv,
                                       int synr,
                                       core::StabilityMargin margin = core::StabilityMargin::Medium,
                                       core::ResistorSeries series = core::ResistorSeries::E24) {
    const core::DesignInputs inputs{oscillatorMHz, refdv, synr, margin, series};
    const core::ClockFrequencies clock = core::computeClock(oscillatorMHz, refdv, synr);
    const core::FilterDesign design = core::designFilter(inputs, clock, core::DeviceConstants{});
    return {std::move(oscillatorText), inputs, clock, design,
            core::formatResults(static_cast<float>(clock.busMHz), design)};
}

}  // namespace test
