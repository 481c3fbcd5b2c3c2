#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/presentation.h"

// The calculator's form without a toolkit: its fields, its options and what each user action does
// to them, by the same rules the window's handlers follow. Front ends that have no dialog of
// their own (the page) drive it; the window keeps its handlers, which use the same rules.

namespace core {

enum class FormField { Oscillator, Refdv, Synr };

// How characters reach a field: typed keys (a register field refuses non-digits) or a paste or
// drop (taken as it is, for the handler to judge).
enum class InsertKind { Typed, Pasted };

// Every text the form shows, as the window shows it; the results are empty while cleared.
struct FormTexts {
    std::string oscillator, refdv, synr, bus, r, c, cp, lockTime;
};

// A completed design: the inputs as typed and as read, and what Calculate made of them.
struct CompletedDesign {
    std::string oscillatorText;
    DesignInputs inputs{};
    ClockFrequencies clock{};
    FilterDesign design{};
    ResultTexts texts;
};

// What one user action did. An edit the field refuses (a typed letter in a register field, a
// character past the field's limit) changes nothing: accepted is false and there are no messages.
// Otherwise messages holds the action's message-box texts in order (usually none or one).
struct FormAction {
    bool accepted = true;
    std::vector<std::string> messages;
};

class CalculatorForm {
public:
    // As the window opens: REFDV and SYNR "0", Medium and E24 checked, everything else empty.
    CalculatorForm();

    // Characters inserted into a field between prefix and suffix (the text before and after the
    // caret or selection, which the insertion replaces). The field keeps what fits its limit of
    // characters (UTF-16 code units, as a text box counts them): insertedKept says how much of
    // inserted went in, so that the caret can follow it. Then the field's change handler runs.
    struct Insertion : FormAction {
        std::string insertedKept;
    };
    Insertion insert(FormField field, std::string_view prefix, std::string_view inserted,
                     std::string_view suffix, InsertKind kind);

    // The field's text after it changed by itself (Backspace, Delete, cut, undo): the change
    // handler runs, if the text differs from the one shown.
    FormAction changeText(FormField field, std::string_view text);

    // A click on an option button, also on the one already checked.
    FormAction clickMargin(StabilityMargin margin);
    FormAction clickSeries(ResistorSeries series);

    FormAction calculate();

    const FormTexts& texts() const;
    StabilityMargin margin() const;
    ResistorSeries series() const;

    // The design on show; empty before the first Calculate and after any change of an input or
    // option.
    const std::optional<CompletedDesign>& shownDesign() const;
};

// The longest text each field holds, in UTF-16 code units.
int maxFieldChars(FormField field);

}  // namespace core
