#pragma once

#include <array>

#include "core/clock_model.h"
#include "platform/dialog.h"
#include "platform/win_types.h"

// The calculator window: three inputs judged while they are typed, the bus frequency shown live,
// the stability margin and resistor series options, and Calculate, which designs the loop filter.
class CPllFilterDialog : public platform::CDialog {
public:
    explicit CPllFilterDialog(QWidget* parent = nullptr);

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

private:
    // An option state: 0 while its button is checked, -1 while not.
    static constexpr int kChecked = 0;
    static constexpr int kUnchecked = -1;

    static const std::array<platform::MessageMapEntry<CPllFilterDialog>, 10> kMessageMap;

    // What a register field accepts and how it refuses the rest.
    struct RegisterRules {
        int maximum;
        const char* tooLargeMessage;
        const char* invalidMessage;
    };

    void onRegisterChanged(const RegisterRules& rules, platform::CString& text, int& value,
                           platform::CString& otherText, int& otherValue);
    void fillRegister(platform::CString& text, int& value);
    void showBusFrequency();
    void showBusFrequencyOfTypedOscillator();
    void clearResults();
    void selectMargin(core::StabilityMargin margin);
    void selectSeries(core::ResistorSeries series);
    void rejectInput(platform::CString& text, const char* message);
    void showError(const char* message);
};
