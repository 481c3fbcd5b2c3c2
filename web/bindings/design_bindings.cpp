// The calculator's options and the completed design, as both of the page's modules see them: the
// calculator's module hands the design on show to the script, which passes it to the analysis
// module as a plain value. Enum values cross between the modules by their numbers.

#include <emscripten/bind.h>

#include "core/calculator_form.h"

EMSCRIPTEN_BINDINGS(completed_design) {
    emscripten::enum_<core::StabilityMargin>("StabilityMargin")
        .value("low", core::StabilityMargin::Low)
        .value("medium", core::StabilityMargin::Medium)
        .value("high", core::StabilityMargin::High);
    emscripten::enum_<core::ResistorSeries>("ResistorSeries")
        .value("e12", core::ResistorSeries::E12)
        .value("e24", core::ResistorSeries::E24);
    emscripten::value_object<core::DesignInputs>("DesignInputs")
        .field("oscillatorMHz", &core::DesignInputs::oscillatorMHz)
        .field("refdv", &core::DesignInputs::refdv)
        .field("synr", &core::DesignInputs::synr)
        .field("margin", &core::DesignInputs::margin)
        .field("series", &core::DesignInputs::series);
    emscripten::value_object<core::ClockFrequencies>("ClockFrequencies")
        .field("referenceMHz", &core::ClockFrequencies::referenceMHz)
        .field("loopDivision", &core::ClockFrequencies::loopDivision)
        .field("vcoMHz", &core::ClockFrequencies::vcoMHz)
        .field("busMHz", &core::ClockFrequencies::busMHz);
    emscripten::value_object<core::FilterDesign>("FilterDesign")
        .field("gainProduct", &core::FilterDesign::gainProduct)
        .field("capacitanceFarads", &core::FilterDesign::capacitanceFarads)
        .field("resistanceOhms", &core::FilterDesign::resistanceOhms)
        .field("lockTimeSeconds", &core::FilterDesign::lockTimeSeconds);
    emscripten::value_object<core::ResultTexts>("ResultTexts")
        .field("busFreq", &core::ResultTexts::busFreq)
        .field("rValue", &core::ResultTexts::rValue)
        .field("cValue", &core::ResultTexts::cValue)
        .field("cpValue", &core::ResultTexts::cpValue)
        .field("lockValue", &core::ResultTexts::lockValue)
        .field("lockTime", &core::ResultTexts::lockTime);
    emscripten::value_object<core::CompletedDesign>("CompletedDesign")
        .field("oscillatorText", &core::CompletedDesign::oscillatorText)
        .field("inputs", &core::CompletedDesign::inputs)
        .field("clock", &core::CompletedDesign::clock)
        .field("design", &core::CompletedDesign::design)
        .field("texts", &core::CompletedDesign::texts);
}
