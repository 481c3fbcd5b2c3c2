#include "core/calculator_form.h"

#include <cstddef>
#include <utility>

#include "core/c_scan.h"

// The form follows the window's handlers step by step: the same members, read and written in the
// same order, so that any sequence of actions leaves both showing the same texts.

namespace core {

namespace {

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The UTF-16 code units of the character that starts with this byte: two for those beyond the
// basic plane, which take four bytes in UTF-8.
std::size_t utf16Units(char lead) {
    return static_cast<unsigned char>(lead) >= 0xF0 ? 2 : 1;
}

// Where the character that starts at `from` ends.
std::size_t characterEnd(std::string_view text, std::size_t from) {
    std::size_t end = from + 1;
    while (end < text.size() && isContinuationByte(text[end])) {
        ++end;
    }
    return end;
}

// The longest start of text, in whole characters, that takes at most `room` UTF-16 code units.
std::string_view fittingStart(std::string_view text, std::size_t room) {
    std::size_t end = 0;
    std::size_t units = 0;
    while (end < text.size() && units + utf16Units(text[end]) <= room) {
        units += utf16Units(text[end]);
        end = characterEnd(text, end);
    }
    return text.substr(0, end);
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size(); at = characterEnd(text, at)) {
        units += utf16Units(text[at]);
    }
    return units;
}

std::size_t fieldRoom(FormField field, std::size_t used) {
    const auto limit = static_cast<std::size_t>(maxFieldChars(field));
    return used < limit ? limit - used : 0;
}

}  // namespace

CalculatorForm::CalculatorForm() {
    m_texts.refdv = "0";
    m_texts.synr = "0";
}

CalculatorForm::Insertion CalculatorForm::insert(FormField field, std::string_view prefix,
                                                 std::string_view inserted, std::string_view suffix,
                                                 InsertKind kind) {
    Insertion result;
    result.accepted = false;
    std::string& text = textOf(field);
    const std::string_view shown = text;
    if (prefix.size() + suffix.size() > shown.size() || !shown.starts_with(prefix) ||
        !shown.ends_with(suffix)) {
        return result;
    }
    if (kind == InsertKind::Typed && (inserted.empty() || refusesTyped(field, inserted))) {
        return result;
    }
    const bool replacesSelection = prefix.size() + suffix.size() < shown.size();
    const std::string_view kept =
        fittingStart(inserted, fieldRoom(field, utf16Length(prefix) + utf16Length(suffix)));
    if (kept.empty() && (!inserted.empty() || !replacesSelection)) {
        return result;
    }

    std::string changed;
    changed.reserve(prefix.size() + kept.size() + suffix.size());
    changed.append(prefix).append(kept).append(suffix);
    text = std::move(changed);
    result.insertedKept = std::string(kept);
    onTextChanged(field);
    result.accepted = true;
    result.messages = finish().messages;
    return result;
}

FormAction CalculatorForm::changeText(FormField field, std::string_view text) {
    const std::string_view kept = fittingStart(text, fieldRoom(field, 0));
    std::string& shown = textOf(field);
    if (kept != shown) {
        shown = std::string(kept);
        onTextChanged(field);
    }
    return finish();
}

FormAction CalculatorForm::clickMargin(StabilityMargin margin) {
    m_margin = margin;
    clearResults();
    return finish();
}

FormAction CalculatorForm::clickSeries(ResistorSeries series) {
    m_series = series;
    clearResults();
    return finish();
}

FormAction CalculatorForm::calculate() {
    if (const auto refusal = refuseCalculateInputs(m_texts.oscillator, m_texts.refdv, m_texts.synr,
                                                   m_oscillatorMHz, m_refdv, m_synr)) {
        showError(refusal->message);
        textOf(refusal->field).clear();
        m_texts.bus.clear();
        return finish();
    }

    const DesignInputs inputs{m_oscillatorMHz, m_refdv, m_synr, m_margin, m_series};
    const ClockFrequencies clock = computeClock(inputs.oscillatorMHz, inputs.refdv, inputs.synr);
    // A refused design changes no text, so the form keeps showing what led to it.
    if (isOverBusLimit(clock)) {
        showError(kBusLimitMessage);
        return finish();
    }

    const FilterDesign design = designFilter(inputs, clock, m_device);
    ResultTexts texts = formatResults(static_cast<float>(clock.busMHz), design);
    m_texts.bus = texts.busFreq;
    m_texts.r = texts.rValue;
    m_texts.c = texts.cValue;
    m_texts.cp = texts.cpValue;
    m_texts.lockTime = texts.lockTime;
    m_shownDesign = CompletedDesign{m_texts.oscillator, inputs, clock, design, std::move(texts)};
    return finish();
}

const FormTexts& CalculatorForm::texts() const {
    return m_texts;
}

StabilityMargin CalculatorForm::margin() const {
    return m_margin;
}

ResistorSeries CalculatorForm::series() const {
    return m_series;
}

const std::optional<CompletedDesign>& CalculatorForm::shownDesign() const {
    return m_shownDesign;
}

std::string& CalculatorForm::textOf(FormField field) {
    switch (field) {
        case FormField::Refdv:
            return m_texts.refdv;
        case FormField::Synr:
            return m_texts.synr;
        case FormField::Oscillator:
            break;
    }
    return m_texts.oscillator;
}

void CalculatorForm::onTextChanged(FormField field) {
    switch (field) {
        case FormField::Oscillator:
            onOscillatorChanged();
            break;
        case FormField::Refdv:
            onRegisterChanged(kRefdvRules, m_texts.refdv, m_refdv, m_texts.synr, m_synr);
            break;
        case FormField::Synr:
            onRegisterChanged(kSynrRules, m_texts.synr, m_synr, m_texts.refdv, m_refdv);
            break;
    }
}

void CalculatorForm::onOscillatorChanged() {
    if (m_texts.oscillator.empty()) {
        m_texts.bus.clear();
    } else {
        fillRegister(m_texts.refdv, m_refdv);
        fillRegister(m_texts.synr, m_synr);
        const TypedOscillator judged = judgeTypedOscillator(m_texts.oscillator, m_oscillatorMHz);
        if (judged == TypedOscillator::Refused) {
            showError(kInvalidOscillatorMessage);
            m_texts.oscillator.clear();
            m_texts.bus.clear();
        } else if (judged == TypedOscillator::Zero) {
            m_texts.bus.clear();
        } else {
            showBusFrequency();
        }
    }
    clearResults();
}

// An emptied register stays empty, without a message, until another input changes.
void CalculatorForm::onRegisterChanged(const RegisterRules& rules, std::string& text, int& value,
                                       std::string& otherText, int& otherValue) {
    if (text.empty()) {
        m_texts.bus.clear();
    } else if (const char* refusal = refuseRegister(rules, text, value)) {
        showError(refusal);
        text.clear();
        value = 0;
        m_texts.bus.clear();
    } else {
        fillRegister(otherText, otherValue);
        showBusFrequencyOfTypedOscillator();
    }
    clearResults();
}

void CalculatorForm::fillRegister(std::string& text, int& value) {
    if (!readsRegister(text, value)) {
        value = 0;
        text = "0";
    }
}

// Any bus frequency, also one above the limit that Calculate refuses, from the unnarrowed double.
void CalculatorForm::showBusFrequency() {
    m_texts.bus = formatBusFrequency(computeClock(m_oscillatorMHz, m_refdv, m_synr).busMHz);
}

// After a register change the oscillator text is not judged: an unreadable one is emptied
// silently, and with 0 the bus text is already empty.
void CalculatorForm::showBusFrequencyOfTypedOscillator() {
    if (scanFloat(m_texts.oscillator, m_oscillatorMHz) != 1) {
        m_texts.oscillator.clear();
        m_texts.bus.clear();
    } else if (m_oscillatorMHz > 0.0f) {
        showBusFrequency();
    }
}

void CalculatorForm::clearResults() {
    m_texts.r.clear();
    m_texts.c.clear();
    m_texts.cp.clear();
    m_texts.lockTime.clear();
    m_shownDesign.reset();
}

void CalculatorForm::showError(const char* message) {
    m_messages.emplace_back(message);
}

FormAction CalculatorForm::finish() {
    FormAction action;
    action.messages = std::move(m_messages);
    m_messages.clear();
    return action;
}

}  // namespace core
