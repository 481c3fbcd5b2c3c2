/*
 * The constructor builds the form from its template and creates the lock exporter and the report
 * saver that shares it. OnInitDialog adds the window-menu commands and shortcuts, sets every field
 * and radio state, then pushes them to the controls. Control notifications go through kMessageMap
 * before the base class, and window-menu commands go to About, Loop Analysis or the companion
 * commands before the base. The accessors and enterInputs let the register finder read and fill
 * the form. openLoopAnalysis makes one analysis window and keeps it following each completed
 * design and each clearing of results.
 */
#include "ui/calculator/pll_filter_dialog.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>

#include "ui/analysis/loop_analysis_window.h"
#include "ui/calculator/about_dialog.h"
#include "ui/calculator/app_resources.h"
#include "ui/calculator/icon_origin.h"
#include "ui/calculator/pll_filter_template.h"
#include "ui/calculator/resource.h"
#include "ui/shared/lock_exports.h"
#include "ui/shared/report_saver.h"

// The calculator window's form: construction, data exchange, opening, message routing and the
// window's own messages.

using platform::CDataExchange;
using platform::CString;
using platform::DDV_MaxChars;
using platform::DDX_Radio;
using platform::DDX_Text;
using platform::Notification;

// Each entry pairs a notification and a control with its handler. OnCommand consults this table
// first, and the base class sees a command only when no entry took it.
const std::array<platform::MessageMapEntry<CPllFilterDialog>, 10> CPllFilterDialog::kMessageMap{{
    {Notification::Clicked, IDC_CALCULATE, &CPllFilterDialog::OnCalculate},
    {Notification::Change, IDC_OSC_FREQ, &CPllFilterDialog::OnChangeOscFreq},
    {Notification::Change, IDC_BUS_FREQ, &CPllFilterDialog::OnChangeBusFreq},
    {Notification::Change, IDC_REFDV, &CPllFilterDialog::OnChangeRefdv},
    {Notification::Change, IDC_SYNR, &CPllFilterDialog::OnChangeSynr},
    {Notification::Clicked, IDC_MARGIN_LOW, &CPllFilterDialog::OnMarginLow},
    {Notification::Clicked, IDC_MARGIN_HIGH, &CPllFilterDialog::OnMarginHigh},
    {Notification::Clicked, IDC_MARGIN_MEDIUM, &CPllFilterDialog::OnMarginMedium},
    {Notification::Clicked, IDC_SERIES_E12, &CPllFilterDialog::OnSeriesE12},
    {Notification::Clicked, IDC_SERIES_E24, &CPllFilterDialog::OnSeriesE24},
}};

// m_reportSaver is built from *m_lockExports. Members start in declaration order, not in this
// list's order, so m_lockExports must be declared before m_reportSaver.
CPllFilterDialog::CPllFilterDialog(QWidget* parent)
    : platform::CDialog(kPllFilterDialogTemplate, parent),
      m_nSeriesE12(kUnchecked),
      m_nMarginMedium(kUnchecked),
      m_nMarginHigh(kUnchecked),
      m_nMarginLow(kUnchecked),
      m_nSeriesE24(kUnchecked),
      m_hIcon(loadAppIcon()),
      m_lockExports(new LockExports(this)),
      m_reportSaver(new ReportSaver(*m_lockExports, this)) {}

// Each control is paired with its member, and pDX sets the direction. Each DDV_MaxChars follows
// the DDX_Text of its own field so it checks that field's text. Every radio button has its own int
// state.
void CPllFilterDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_C_VALUE, m_strCValue);
    DDX_Text(pDX, IDC_CP_VALUE, m_strCpValue);
    DDX_Text(pDX, IDC_R_VALUE, m_strRValue);
    DDX_Text(pDX, IDC_BUS_FREQ, m_strBusFreq);
    DDX_Radio(pDX, IDC_SERIES_E12, m_nSeriesE12);
    DDX_Text(pDX, IDC_OSC_FREQ, m_strOscFreq);
    DDV_MaxChars(pDX, m_strOscFreq, core::kOscillatorMaxChars);
    DDX_Text(pDX, IDC_REFDV, m_strRefdv);
    DDV_MaxChars(pDX, m_strRefdv, core::kRegisterMaxChars);
    DDX_Text(pDX, IDC_SYNR, m_strSynr);
    DDV_MaxChars(pDX, m_strSynr, core::kRegisterMaxChars);
    DDX_Radio(pDX, IDC_MARGIN_MEDIUM, m_nMarginMedium);
    DDX_Radio(pDX, IDC_MARGIN_HIGH, m_nMarginHigh);
    DDX_Radio(pDX, IDC_MARGIN_LOW, m_nMarginLow);
    DDX_Radio(pDX, IDC_SERIES_E24, m_nSeriesE24);
    DDX_Text(pDX, IDC_LOCK_TIME, m_strLockTime);
}

// The base class runs first, before the menu and controls are used here.
bool CPllFilterDialog::OnInitDialog() {
    platform::CDialog::OnInitDialog();

    // Without a window menu, neither the menu entries nor the companion shortcuts (Ctrl+R,
    // Ctrl+Shift+C) exist. Ctrl+L, made below, still works.
    if (platform::CMenu* windowMenu = GetSystemMenu(false)) {
        addCompanionCommands(*windowMenu);
        windowMenu->AppendMenu(platform::MF_STRING, ID_SYSMENU_LOOP_ANALYSIS,
                               QStringLiteral("Loop &Analysis...\tCtrl+L"));
        CString aboutEntry;
        platform::LoadString(aboutEntry, IDS_ABOUTBOX);
        // The About entry and its separator appear only when the string table gives text for
        // IDS_ABOUTBOX.
        if (!aboutEntry.isEmpty()) {
            windowMenu->AppendMenu(platform::MF_SEPARATOR);
            windowMenu->AppendMenu(platform::MF_STRING, ID_SYSMENU_ABOUT, aboutEntry);
        }
    }

    // The same icon serves as the large and the small icon.
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this), &QShortcut::activated, this,
            &CPllFilterDialog::openLoopAnalysis);

    m_deviceConstants = core::DeviceConstants{};

    // All five radio states are set, so exactly E24 and Medium start checked.
    m_nSeriesE24 = kChecked;
    m_nSeriesE12 = kUnchecked;
    m_nMarginMedium = kChecked;
    m_nMarginLow = kUnchecked;
    m_nMarginHigh = kUnchecked;

    m_strRValue = "";
    m_strCValue = "";
    m_strCpValue = "";
    m_strOscFreq = "";
    // The register fields start as "0" to match m_nRefdv and m_nSynr below.
    m_strRefdv = "0";
    m_strSynr = "0";
    m_strLockTime = "";

    m_nRefdv = 0;
    m_nSynr = 0;

    // This pushes the members above into the controls, so it must come after all of them.
    UpdateData(false);
    return true;
}

void CPllFilterDialog::OnCancel() {
    platform::CDialog::OnCancel();
}

bool CPllFilterDialog::OnCommand(int id, Notification code) {
    return platform::dispatchMessage(this, kMessageMap, id, code) ||
           platform::CDialog::OnCommand(id, code);
}

void CPllFilterDialog::OnSysCommand(unsigned commandId, long lParam) {
    // The window manager keeps the four low bits for itself.
    if ((commandId & platform::SC_MASK) == ID_SYSMENU_ABOUT) {
        CAboutDialog about;
        about.DoModal();
    } else if ((commandId & platform::SC_MASK) == ID_SYSMENU_LOOP_ANALYSIS) {
        openLoopAnalysis();
    } else if (!runCompanionCommand(commandId & platform::SC_MASK)) {
        platform::CDialog::OnSysCommand(commandId, lParam);
    }
}

void CPllFilterDialog::OnPaint() {
    // When minimised, the icon is drawn centred. For example, a 100 by 60 client area and a 32 by
    // 32 icon give an origin of (34, 14).
    if (IsIconic()) {
        platform::CPaintDC dc(this);
        dc.eraseIconBackground();
        const QRect client = GetClientRect();
        const QPoint origin = iconOrigin(client.width(), client.height(),
                                         platform::GetSystemMetrics(platform::SM_CXICON),
                                         platform::GetSystemMetrics(platform::SM_CYICON));
        dc.DrawIcon(origin.x(), origin.y(), m_hIcon);
    } else {
        platform::CDialog::OnPaint();
    }
}

platform::HICON CPllFilterDialog::OnQueryDragIcon() {
    return m_hIcon;
}

QString CPllFilterDialog::oscillatorText() const {
    return m_strOscFreq;
}

core::StabilityMargin CPllFilterDialog::selectedMargin() const {
    return core::marginFromStates(m_nMarginLow, m_nMarginMedium);
}

core::ResistorSeries CPllFilterDialog::selectedSeries() const {
    return core::seriesFromState(m_nSeriesE12);
}

void CPllFilterDialog::enterInputs(const QString& oscillatorText, int refdv, int synr) {
    // Does nothing if the control is missing or is not a line edit.
    const auto enter = [this](int id, const QString& text) {
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
            edit->setText(text);
        }
    };
    // An empty oscillator text leaves the field as it is. Both register fields are always written.
    if (!oscillatorText.isEmpty()) {
        enter(IDC_OSC_FREQ, oscillatorText);
    }
    enter(IDC_REFDV, QString::number(refdv));
    enter(IDC_SYNR, QString::number(synr));
    // Focus moves to Calculate, but nothing is calculated here.
    if (QWidget* calculate = GetDlgItem(IDC_CALCULATE)) {
        calculate->setFocus(Qt::OtherFocusReason);
    }
}

void CPllFilterDialog::openLoopAnalysis() {
    // The connections are made only once, on creation, so later designs and clears reach the
    // window. A design already shown is handed over at once.
    if (m_loopAnalysis == nullptr) {
        m_loopAnalysis = new LoopAnalysisWindow(*m_reportSaver, this);
        m_loopAnalysis->setWindowIcon(m_hIcon);
        connect(this, &CPllFilterDialog::designCompleted, m_loopAnalysis,
                &LoopAnalysisWindow::showDesign);
        connect(this, &CPllFilterDialog::resultsCleared, m_loopAnalysis,
                &LoopAnalysisWindow::showInputsChanged);
        // A help request becomes the application's ID_HELP command, and is dropped if there is no
        // application instance.
        connect(m_loopAnalysis, &LoopAnalysisWindow::helpRequested, this, [] {
            if (platform::CWinApp* app = platform::CWinApp::instance()) {
                app->OnCommand(platform::ID_HELP);
            }
        });
        if (m_shownDesign) {
            m_loopAnalysis->showDesign(*m_shownDesign);
        }
        placeBeside(m_loopAnalysis);
    }
    m_loopAnalysis->show();
    m_loopAnalysis->raise();
    m_loopAnalysis->activateWindow();
}

// To the right of the calculator where the screen has room, else where the window manager puts it.
void CPllFilterDialog::placeBeside(QWidget* window) const {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QPoint topLeft = frameGeometry().topRight() + QPoint(1, 0);
    // The window moves only if its whole frame fits in the available area, one pixel right of the
    // calculator's frame. For example, a calculator frame whose right edge is at x 900 puts the
    // window at x 901.
    if (available.contains(QRect(topLeft, window->frameGeometry().size()))) {
        window->move(topLeft);
    }
}
