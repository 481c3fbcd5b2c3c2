#pragma once

#include <QString>

#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/presentation.h"

// A design the calculator has completed and shows: the inputs as typed and as read, and what
// Calculate made of them. The companion windows follow the calculator through it.
struct CalculatorDesign {
    QString oscillatorText;
    core::DesignInputs inputs;
    core::ClockFrequencies clock;
    core::FilterDesign design;
    core::ResultTexts texts;
};
