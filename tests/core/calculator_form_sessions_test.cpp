// The shared calculator sessions replayed on the form model; the window replays the same file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator_sessions.h"
#include "core/calculator_form.h"

namespace {

using core::CalculatorForm;
using core::FormAction;
using core::FormField;
using sessions::Step;
using sessions::StepKind;

// Only the keys "refdv" and "synr" pick their own fields. Any other key, including the "osc" that
// observe uses, falls to the oscillator field.
FormField fieldOf(const std::string& key) {
    if (key == "refdv") {
        return FormField::Refdv;
    }
    return key == "synr" ? FormField::Synr : FormField::Oscillator;
}

// Reads the field's current text from the form on every call, so a caller always sees the text
// left by the previous insertion. The oscillator case breaks out to the return after the switch,
// so every enum value yields a text.
std::string textOf(const CalculatorForm& form, FormField field) {
    switch (field) {
        case FormField::Refdv:
            return form.texts().refdv;
        case FormField::Synr:
            return form.texts().synr;
        case FormField::Oscillator:
            break;
    }
    return form.texts().oscillator;
}

// Adds the action's messages after those already gathered, so a step's list keeps the order in
// which its form calls produced them.
void append(std::vector<std::string>& messages, const FormAction& action) {
    messages.insert(messages.end(), action.messages.begin(), action.messages.end());
}

// Key presses at the end of the field, the first over the whole text when the step says so.
void type(CalculatorForm& form, const Step& step, std::vector<std::string>& messages) {
    const FormField field = fieldOf(step.field);
    // While selected, the prefix is empty and the suffix is always empty, so the key replaces the
    // whole text. For example, with "10" in the field and the text "5" replacing it, the first key
    // gives "5". Once a key is accepted, later keys go after the current text.
    bool selected = step.replace;
    // Each element from sessions::characters goes to the form as one typed insertion, with its own
    // acceptance and messages.
    for (const std::string& key : sessions::characters(step.text)) {
        const std::string prefix = selected ? "" : textOf(form, field);
        const CalculatorForm::Insertion insertion =
            form.insert(field, prefix, key, "", core::InsertKind::Typed);
        append(messages, insertion);
        // A refused key leaves the selection as it was.
        selected = selected && !insertion.accepted;
    }
}

// Each press rereads the field, so earlier presses in the same step count. A press on an empty
// field calls nothing and adds no message.
void backspace(CalculatorForm& form, const Step& step, std::vector<std::string>& messages) {
    const FormField field = fieldOf(step.field);
    for (int press = 0; press < step.backspaces; ++press) {
        const std::vector<std::string> characters = sessions::characters(textOf(form, field));
        if (characters.empty()) {
            continue;
        }
        std::string shorter;
        // Keeps every element but the last, so one press removes one character as
        // sessions::characters splits it. For example, "12" becomes "1" through a single
        // changeText.
        for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
            shorter += characters[i];
        }
        append(messages, form.changeText(field, shorter));
    }
}

// The three margin names go to clickMargin. Every other option goes to clickSeries, which gets E12
// only for "e12" and E24 for anything else.
void click(CalculatorForm& form, const std::string& option, std::vector<std::string>& messages) {
    if (option == "low" || option == "medium" || option == "high") {
        append(messages, form.clickMargin(option == "low"    ? core::StabilityMargin::Low
                                          : option == "high" ? core::StabilityMargin::High
                                                             : core::StabilityMargin::Medium));
    } else {
        append(messages, form.clickSeries(option == "e12" ? core::ResistorSeries::E12
                                                          : core::ResistorSeries::E24));
    }
}

// Runs one step and returns the messages of every form call that the step made, in order.
std::vector<std::string> run(CalculatorForm& form, const Step& step) {
    std::vector<std::string> messages;
    switch (step.kind) {
        case StepKind::Type:
            type(form, step, messages);
            break;
        case StepKind::Paste:
            // A paste is one insertion of the whole text, unlike typing, which sends one key at a
            // time. With replace set, the prefix is empty, so the pasted text takes the place of
            // the old one.
            append(messages, form.insert(fieldOf(step.field),
                                         step.replace ? "" : textOf(form, fieldOf(step.field)),
                                         step.text, "", core::InsertKind::Pasted));
            break;
        case StepKind::Backspace:
            backspace(form, step, messages);
            break;
        case StepKind::Click:
            click(form, step.option, messages);
            break;
        case StepKind::Calculate:
            append(messages, form.calculate());
            break;
    }
    return messages;
}

// Texts are keyed by the short names the session file uses. Margin and series are written as the
// same lowercase names that click accepts.
sessions::Observed observe(const CalculatorForm& form, std::vector<std::string> messages) {
    const core::FormTexts& t = form.texts();
    sessions::Observed observed;
    observed.texts = {{"osc", t.oscillator}, {"refdv", t.refdv},  {"synr", t.synr},
                      {"bus", t.bus},        {"r", t.r},          {"c", t.c},
                      {"cp", t.cp},          {"lock", t.lockTime}};
    observed.margin = form.margin() == core::StabilityMargin::Low    ? "low"
                      : form.margin() == core::StabilityMargin::High ? "high"
                                                                     : "medium";
    observed.series = form.series() == core::ResistorSeries::E12 ? "e12" : "e24";
    observed.messages = std::move(messages);
    return observed;
}

TEST(CalculatorFormSessionsTest, ShowsWhatTheWindowShows) {
    // Each session starts from a fresh form. Every step is checked after it runs. A failure names
    // the session and the 1-based step number, and does not stop the remaining steps.
    for (const sessions::Session& session : sessions::loadCalculatorSessions()) {
        CalculatorForm form;
        for (std::size_t index = 0; index < session.steps.size(); ++index) {
            const Step& step = session.steps[index];
            const sessions::Observed observed = observe(form, run(form, step));
            for (const std::string& wrong : sessions::mismatches(step, observed)) {
                ADD_FAILURE() << session.name << ", step " << index + 1 << " ("
                              << sessions::describe(step) << "): " << wrong;
            }
        }
    }
}

}  // namespace
