#pragma once

#include <QPointer>
#include <array>
#include <optional>
#include <string>

#include "core/calculator_rules.h"
#include "core/clock_model.h"
#include "platform/dialog.h"
#include "platform/win_types.h"
#include "ui/shared/calculator_design.h"

class LockExports;
class LoopAnalysisWindow;
class RegisterFinderWindow;
class ReportSaver;

// The calculator window: three inputs judged while they are typed, the bus frequency shown live,
// the stability margin and resistor series options, and Calculate, which designs the loop filter.
//
// Other windows follow it without changing it: they read what it shows, hear when a design is
// completed or its results are cleared, and enter registers only through its own input fields.
class CPllFilterDialog : public platform::CDialog {
    Q_OBJECT

public:
    explicit CPllFilterDialog(QWidget* parent = nullptr);

    // The completed design on screen; empty before the first Calculate and after any change of
    // an input or option.
    const std::optional<CalculatorDesign>& shownDesign() const { return m_shownDesign; }
    QString oscillatorText() const;
    core::StabilityMargin selectedMargin() const;
    core::ResistorSeries selectedSeries() const;

    // Puts the texts into the input fields as if the user had pasted them, one field after the
    // other, so that the calculator's own change handlers judge each; an empty oscillator text
    // leaves that field alone. The focus then goes to Calculate.
    void enterInputs(const QString& oscillatorText, int refdv, int synr);

    // The Loop Analysis window (window menu, Ctrl+L): created on first use, so that the
    // calculator's start-up does not pay for it, then shown, raised and activated.
    void openLoopAnalysis();

signals:
    void designCompleted(const CalculatorDesign& design);
    // Any change of an input or an option: the results are empty from now on.
    void resultsCleared();

protected:
    void DoDataExchange(platform::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    bool OnCommand(int id, platform::Notification code) override;

    // The window itself: the About entry of the window menu, the minimised icon, the drag icon.
    void OnSysCommand(unsigned commandId, long lParam) override;
    void OnPaint() override;
    platform::HICON OnQueryDragIcon() override;

    void OnCalculate();
    void OnChangeOscFreq();
    void OnChangeBusFreq();
    void OnChangeRefdv();
    void OnChangeSynr();
    void OnMarginLow();
    void OnMarginHigh();
    void OnMarginMedium();
    void OnSeriesE12();
    void OnSeriesE24();

    // Bound to the controls. Option states are 0 while the button is checked and -1 while not.
    platform::CString m_strCValue;
    platform::CString m_strCpValue;
    platform::CString m_strRValue;
    platform::CString m_strBusFreq;
    int m_nSeriesE12;
    platform::CString m_strOscFreq;
    platform::CString m_strRefdv;
    platform::CString m_strSynr;
    int m_nMarginMedium;
    int m_nMarginHigh;
    int m_nMarginLow;
    int m_nSeriesE24;
    platform::CString m_strLockTime;

    // The inputs as last read, and the bus frequency as last computed.
    int m_nRefdv{};
    int m_nSynr{};
    float m_fOscMHz{};
    float m_fBusMHz{};

    // The last design that Calculate completed.
    float m_fReferenceMHz{};
    float m_fVcoMHz{};
    double m_dLoopFrequency{};
    int m_nLoopDivision{};
    double m_dGainProduct{};
    double m_dCapacitanceFarads{};
    double m_dResistanceOhms{};
    double m_dLockTimeSeconds{};

    core::DeviceConstants m_deviceConstants;

    platform::CString m_strLockValue;
    platform::HICON m_hIcon;

    std::optional<CalculatorDesign> m_shownDesign;
    QPointer<LoopAnalysisWindow> m_loopAnalysis;

private:
    // An option state: 0 while its button is checked, -1 while not.
    static constexpr int kChecked = 0;
    static constexpr int kUnchecked = -1;

    static const std::array<platform::MessageMapEntry<CPllFilterDialog>, 10> kMessageMap;

    void onRegisterChanged(const core::RegisterRules& rules, platform::CString& text, int& value,
                           platform::CString& otherText, int& otherValue);
    void fillRegister(platform::CString& text, int& value);
    void showBusFrequency();
    void showBusFrequencyOfTypedOscillator();
    void clearResults();
    void selectMargin(core::StabilityMargin margin);
    void selectSeries(core::ResistorSeries series);
    platform::CString& inputText(core::FormField field);
    void rejectInput(platform::CString& text, const char* message);
    void showError(const char* message);
    void placeBeside(QWidget* window) const;

    // The register finder, the two copy commands and Save Report in the window menu, the finder
    // and Copy Design also as shortcuts.
    void addCompanionCommands(platform::CMenu& windowMenu);
    bool runCompanionCommand(unsigned command);
    void openRegisterFinder();
    void copyDesignSummary();
    void copyDesignCHeader();
    void saveShownReport();
    void enableDesignCommands();

    QPointer<RegisterFinderWindow> m_registerFinder;
    LockExports* m_lockExports;  // Copy Design's and the reports'
    ReportSaver* m_reportSaver;  // shared with the Loop Analysis window
};
