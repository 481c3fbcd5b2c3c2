#include "ui/pll_filter_dialog.h"

#include <string>

#include "core/c_scan.h"
#include "core/filter_design.h"
#include "core/presentation.h"

// The calculator's handlers: the three input fields judged as they change, Calculate, and the
// five option buttons.

using platform::CString;

namespace {

int scanInt(const CString& text, int& target) {
    return core::scanInt(text.toStdString(), target);
}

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
    if (m_strRefdv.isEmpty() || scanInt(m_strRefdv, m_nRefdv) != 1) {
        rejectInput(m_strRefdv, "Enter valid REFDV value!");
        return;
    }
    if (m_strSynr.isEmpty() || scanInt(m_strSynr, m_nSynr) != 1) {
        rejectInput(m_strSynr, "Enter valid SYNR value!");
        return;
    }
    if (scanFloat(m_strOscFreq, m_fOscMHz) != 1 || !(m_fOscMHz > 0.0f)) {
        rejectInput(m_strOscFreq, "Enter valid Oscillator Frequency!");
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
        showError("Maximum CPU Bus Frequency is 25MHz!");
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
        const int count = scanFloat(m_strOscFreq, m_fOscMHz);
        if (count != 1 || m_fOscMHz < 0.0f) {
            showError("Enter valid Oscillator Frequency!");
            m_strOscFreq = "";
            m_strBusFreq = "";
        } else if (m_fOscMHz == 0.0f) {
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
    static constexpr RegisterRules kRefdvRules{15, "Maximum REFDV value is 15",
                                               "Enter valid REFDV value"};
    onRegisterChanged(kRefdvRules, m_strRefdv, m_nRefdv, m_strSynr, m_nSynr);
}

void CPllFilterDialog::OnChangeSynr() {
    static constexpr RegisterRules kSynrRules{63, "Maximum SYNR value is 63",
                                              "Enter valid SYNR value"};
    onRegisterChanged(kSynrRules, m_strSynr, m_nSynr, m_strRefdv, m_nRefdv);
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
void CPllFilterDialog::onRegisterChanged(const RegisterRules& rules, CString& text, int& value,
                                         CString& otherText, int& otherValue) {
    UpdateData(true);

    if (text.isEmpty()) {
        m_strBusFreq = "";
    } else {
        // A failed reading keeps the previous value, which is always in range, so it ends up
        // in the "valid value" message rather than the maximum.
        const int count = scanInt(text, value);
        if (value > rules.maximum || value < 0 || count != 1) {
            showError(value > rules.maximum ? rules.tooLargeMessage : rules.invalidMessage);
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
    if (text.isEmpty() || scanInt(text, value) != 1) {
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

void CPllFilterDialog::rejectInput(CString& text, const char* message) {
    showError(message);
    text = "";
    m_strBusFreq = "";
    UpdateData(false);
}

void CPllFilterDialog::showError(const char* message) {
    MessageBox(message, "ERROR", platform::MB_OK | platform::MB_ICONERROR);
}
