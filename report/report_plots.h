#pragma once

#include <string>

#include "report/evaluation.h"

// The design report's three plots as SVG, drawn as the window draws them: the same axes, units,
// curves and markers, each with its markers in words for the caption.

namespace report {

struct ReportPlots {
    std::string bode;
    std::string bodeCaption;
    std::string step;
    std::string stepCaption;
    std::string lock;
    std::string lockCaption;
};

// From an evaluation of Command::Report.
ReportPlots reportPlots(const Evaluation& evaluation);

}  // namespace report
