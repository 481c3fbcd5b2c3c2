#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator_rules.h"
#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/presentation.h"

// The calculator's form without a toolkit: its fields, its options and what each user action does
// to them, by the same rules the window's handlers follow. Front ends that have no dialog of
// their own (the page) drive it; the window keeps its handlers, which use the same rules.

namespace core {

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
    // characters (UTF-16 code units, as a text box counts them), in whole characters:
    // insertedKept says how much of inserted went in, so that the caret can follow it. Then the
    // field's change handler runs, also when the text comes out as it was (a selection replaced
    // by the same characters), as a text box reports such an edit.
    //
    // Refused, changing nothing: typed characters the field refuses (refusesTyped), an insertion
    // of which nothing fits, an empty one with nothing selected, and prefix and suffix that are
    // not the field's text around a selection.
    struct Insertion : FormAction {
        std::string insertedKept;
    };
    Insertion insert(FormField field, std::string_view prefix, std::string_view inserted,
                     std::string_view suffix, InsertKind kind);

    // The field's text after it changed by itself (Backspace, Delete, cut, undo): the change
    // handler runs, if the text differs from the one shown. A text beyond the field's limit is
    // cut to it first, as a text box cuts a text set into it.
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

private:
    std::string& textOf(FormField field);
    void onOscillatorChanged();
    void onRegisterChanged(const RegisterRules& rules, std::string& text, int& value,
                           std::string& otherText, int& otherValue);
    void fillRegister(std::string& text, int& value);
    void showBusFrequency();
    void showBusFrequencyOfTypedOscillator();
    void clearResults();
    void showError(const char* message);
    // Runs the change handler of a field whose text has just changed.
    void onTextChanged(FormField field);
    // Hands the messages collected since the last action to this one.
    FormAction finish();

    FormTexts m_texts;
    StabilityMargin m_margin = StabilityMargin::Medium;
    ResistorSeries m_series = ResistorSeries::E24;

    // The inputs as last read; they persist across actions as the window's do.
    int m_refdv = 0;
    int m_synr = 0;
    float m_oscillatorMHz = 0.0f;

    DeviceConstants m_device;
    std::optional<CompletedDesign> m_shownDesign;
    std::vector<std::string> m_messages;
};

}  // namespace core
