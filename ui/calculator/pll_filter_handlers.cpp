#include "ui/calculator/pll_filter_dialog.h"

#include <string>

#include "core/c_scan.h"
#include "core/calculator_rules.h"
#include "core/filter_design.h"
#include "core/presentation.h"

// The calculator's handlers: the three input fields judged as they change, Calculate, and the
// five option buttons.

using platform::CString;

namespace {

int scanFloat(const CString& text, float& target) {
    return core::scanFloat(text.toStdString(), target);
}

CString toCString(const std::string& text) {
    return CString::fromStdString(text);
}

}  // namespace

void CPllFilterDialog::OnCalculate() {
    UpdateData(true);

    // The change handlers keep the registers in range, so only readability is checked here.
    if (const auto refusal =
            core::refuseCalculateInputs(m_strOscFreq.toStdString(), m_strRefdv.toStdString(),
                                        m_strSynr.toStdString(), m_fOscMHz, m_nRefdv, m_nSynr)) {
        rejectInput(inputText(refusal->field), refusal->message);
        return;
    }

    const core::DesignInputs inputs{m_fOscMHz, m_nRefdv, m_nSynr,
                                    core::marginFromStates(m_nMarginLow, m_nMarginMedium),
                                    core::seriesFromState(m_nSeriesE12)};
    const core::ClockFrequencies clock =
        core::computeClock(inputs.oscillatorMHz, inputs.refdv, inputs.synr);
    m_fBusMHz = static_cast<float>(clock.busMHz);

    // A refused design changes no text, so the window keeps showing what led to it.
    if (core::isOverBusLimit(clock)) {
        showError(core::kBusLimitMessage);
        UpdateData(false);
        return;
    }

    const core::FilterDesign design = core::designFilter(inputs, clock, m_deviceConstants);
    m_fReferenceMHz = static_cast<float>(clock.referenceMHz);
    m_fVcoMHz = static_cast<float>(clock.vcoMHz);
    m_dLoopFrequency = core::loopFrequency(clock.referenceMHz, inputs.margin);
    m_nLoopDivision = clock.loopDivision;
    m_dGainProduct = design.gainProduct;
    m_dCapacitanceFarads = design.capacitanceFarads;
    m_dResistanceOhms = design.resistanceOhms;
    m_dLockTimeSeconds = design.lockTimeSeconds;

    const core::ResultTexts texts = core::formatResults(m_fBusMHz, design);
    m_strBusFreq = toCString(texts.busFreq);
    m_strRValue = toCString(texts.rValue);
    m_strCValue = toCString(texts.cValue);
    m_strCpValue = toCString(texts.cpValue);
    m_strLockValue = toCString(texts.lockValue);
    m_strLockTime = toCString(texts.lockTime);

    UpdateData(false);

    m_shownDesign = CalculatorDesign{m_strOscFreq, inputs, clock, design, texts};
    emit designCompleted(*m_shownDesign);
}

void CPllFilterDialog::OnChangeOscFreq() {
    UpdateData(true);

    if (m_strOscFreq.isEmpty()) {
        m_strBusFreq = "";
    } else {
        fillRegister(m_strRefdv, m_nRefdv);
        fillRegister(m_strSynr, m_nSynr);
        const core::TypedOscillator judged =
            core::judgeTypedOscillator(m_strOscFreq.toStdString(), m_fOscMHz);
        if (judged == core::TypedOscillator::Refused) {
            showError(core::kInvalidOscillatorMessage);
            m_strOscFreq = "";
            m_strBusFreq = "";
        } else if (judged == core::TypedOscillator::Zero) {
            // A frequency of 0 is a step on the way to 0.5 and the like, not a mistake.
            m_strBusFreq = "";
        } else {
            showBusFrequency();
        }
    }

    clearResults();
    UpdateData(false);
}

// The field is read-only and the exchange's own writes reach no handler.
void CPllFilterDialog::OnChangeBusFreq() {}

void CPllFilterDialog::OnChangeRefdv() {
    onRegisterChanged(core::kRefdvRules, m_strRefdv, m_nRefdv, m_strSynr, m_nSynr);
}

void CPllFilterDialog::OnChangeSynr() {
    onRegisterChanged(core::kSynrRules, m_strSynr, m_nSynr, m_strRefdv, m_nRefdv);
}

void CPllFilterDialog::OnMarginLow() {
    selectMargin(core::StabilityMargin::Low);
}

void CPllFilterDialog::OnMarginHigh() {
    selectMargin(core::StabilityMargin::High);
}

void CPllFilterDialog::OnMarginMedium() {
    selectMargin(core::StabilityMargin::Medium);
}

void CPllFilterDialog::OnSeriesE12() {
    selectSeries(core::ResistorSeries::E12);
}

void CPllFilterDialog::OnSeriesE24() {
    selectSeries(core::ResistorSeries::E24);
}

// An emptied register stays empty, without a message, until another input changes: the user is
// probably about to type a new value.
void CPllFilterDialog::onRegisterChanged(const core::RegisterRules& rules, CString& text,
                                         int& value, CString& otherText, int& otherValue) {
    UpdateData(true);

    if (text.isEmpty()) {
        m_strBusFreq = "";
    } else {
        if (const char* refusal = core::refuseRegister(rules, text.toStdString(), value)) {
            showError(refusal);
            text = "";
            value = 0;
            m_strBusFreq = "";
        } else {
            fillRegister(otherText, otherValue);
            showBusFrequencyOfTypedOscillator();
        }
    }

    clearResults();
    UpdateData(false);
}

void CPllFilterDialog::fillRegister(CString& text, int& value) {
    if (!core::readsRegister(text.toStdString(), value)) {
        value = 0;
        text = "0";
    }
}

// The live display shows any bus frequency, also one above the limit that Calculate refuses, and
// formats the unnarrowed double.
void CPllFilterDialog::showBusFrequency() {
    const core::ClockFrequencies clock = core::computeClock(m_fOscMHz, m_nRefdv, m_nSynr);
    m_fBusMHz = static_cast<float>(clock.busMHz);
    m_strBusFreq = toCString(core::formatBusFrequency(clock.busMHz));
}

// After a register change the oscillator text is not judged: an unreadable one (only an empty
// one can be here) is emptied silently, and with 0 the bus text is already empty.
void CPllFilterDialog::showBusFrequencyOfTypedOscillator() {
    if (scanFloat(m_strOscFreq, m_fOscMHz) != 1) {
        m_strOscFreq = "";
        m_strBusFreq = "";
    } else if (m_fOscMHz > 0.0f) {
        showBusFrequency();
    }
}

void CPllFilterDialog::clearResults() {
    m_strRValue = "";
    m_strCValue = "";
    m_strCpValue = "";
    m_strLockTime = "";
    m_shownDesign.reset();
    emit resultsCleared();
}

// The platform has already checked the clicked button; the copy back unchecks the others of its
// choice, since each button is a group of its own. The inputs need no reading first: every edit
// of them has already been exchanged by its change handler.
void CPllFilterDialog::selectMargin(core::StabilityMargin margin) {
    m_nMarginLow = margin == core::StabilityMargin::Low ? kChecked : kUnchecked;
    m_nMarginMedium = margin == core::StabilityMargin::Medium ? kChecked : kUnchecked;
    m_nMarginHigh = margin == core::StabilityMargin::High ? kChecked : kUnchecked;
    clearResults();
    UpdateData(false);
}

void CPllFilterDialog::selectSeries(core::ResistorSeries series) {
    m_nSeriesE12 = series == core::ResistorSeries::E12 ? kChecked : kUnchecked;
    m_nSeriesE24 = series == core::ResistorSeries::E24 ? kChecked : kUnchecked;
    clearResults();
    UpdateData(false);
}

CString& CPllFilterDialog::inputText(core::FormField field) {
    switch (field) {
        case core::FormField::Refdv:
            return m_strRefdv;
        case core::FormField::Synr:
            return m_strSynr;
        case core::FormField::Oscillator:
            break;
    }
    return m_strOscFreq;
}

void CPllFilterDialog::rejectInput(CString& text, const char* message) {
    showError(message);
    text = "";
    m_strBusFreq = "";
    UpdateData(false);
}

void CPllFilterDialog::showError(const char* message) {
    MessageBox(message, "ERROR", platform::MB_OK | platform::MB_ICONERROR);
}
