#pragma once

#include <QString>

#include "core/clock_model.h"

// The calculator as the register finder sees it: the oscillator text and the options its rows are
// designed with, and one way in, entering a row's inputs through the calculator's own fields and
// rules. The calculator's side implements it, so that the finder never depends on the calculator.
class FinderCalculator {
public:
    virtual ~FinderCalculator() = default;

    virtual QString oscillatorText() const = 0;
    virtual core::StabilityMargin selectedMargin() const = 0;
    virtual core::ResistorSeries selectedSeries() const = 0;
    // Enters the texts as if the user had pasted them and brings the calculator forward; an empty
    // oscillator text leaves that field alone.
    virtual void enterInputs(const QString& oscillatorText, int refdv, int synr) = 0;
};
