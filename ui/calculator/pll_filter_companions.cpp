#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>
#include <memory>

#include "core/design_report.h"
#include "ui/analysis/loop_analysis_window.h"
#include "ui/calculator/pll_filter_dialog.h"
#include "ui/calculator/resource.h"
#include "ui/finder/register_finder_window.h"
#include "ui/shared/lock_exports.h"
#include "ui/shared/report_saver.h"

// The calculator's companions: the register finder window, copying the shown design as a summary
// or as a C header, and saving its report. They add window-menu entries and shortcuts and leave
// the form alone.

namespace {

// The calculator as the register finder sees it.
class CalculatorForFinder final : public FinderCalculator {
public:
    explicit CalculatorForFinder(CPllFilterDialog& calculator) : m_calculator(calculator) {}

    QString oscillatorText() const override { return m_calculator.oscillatorText(); }
    core::StabilityMargin selectedMargin() const override { return m_calculator.selectedMargin(); }
    core::ResistorSeries selectedSeries() const override { return m_calculator.selectedSeries(); }
    void enterInputs(const QString& oscillatorText, int refdv, int synr) override {
        m_calculator.enterInputs(oscillatorText, refdv, synr);
        m_calculator.raise();
        m_calculator.activateWindow();
    }

private:
    CPllFilterDialog& m_calculator;
};

core::DesignRecord designRecordOf(const CalculatorDesign& shown) {
    return {shown.oscillatorText.toStdString(), shown.inputs, shown.clock, shown.design,
            shown.texts};
}

void copyToClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace

void CPllFilterDialog::addCompanionCommands(platform::CMenu& windowMenu) {
    windowMenu.AppendMenu(platform::MF_SEPARATOR);
    windowMenu.AppendMenu(platform::MF_STRING, ID_SYSMENU_REGISTER_FINDER,
                          "&Register Finder...\tCtrl+R");
    windowMenu.AppendMenu(platform::MF_STRING, ID_SYSMENU_COPY_DESIGN,
                          "&Copy Design\tCtrl+Shift+C");
    windowMenu.AppendMenu(platform::MF_STRING, ID_SYSMENU_COPY_C_HEADER, "Copy as C &Header");
    windowMenu.AppendMenu(platform::MF_STRING, ID_SYSMENU_SAVE_REPORT, "Sa&ve Report...");

    // Routed through OnSysCommand like the menu entries, so both take one path.
    const auto shortcut = [this](QKeyCombination keys, unsigned command) {
        new QShortcut(QKeySequence(keys), this, this,
                      [this, command] { OnSysCommand(command, 0); });
    };
    shortcut(Qt::CTRL | Qt::Key_R, ID_SYSMENU_REGISTER_FINDER);
    shortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_C, ID_SYSMENU_COPY_DESIGN);

    connect(this, &CPllFilterDialog::designCompleted, this,
            &CPllFilterDialog::enableDesignCommands);
    connect(this, &CPllFilterDialog::resultsCleared, this, &CPllFilterDialog::enableDesignCommands);
    enableDesignCommands();
}

bool CPllFilterDialog::runCompanionCommand(unsigned command) {
    switch (command) {
        case ID_SYSMENU_REGISTER_FINDER:
            openRegisterFinder();
            return true;
        case ID_SYSMENU_COPY_DESIGN:
            copyDesignSummary();
            return true;
        case ID_SYSMENU_COPY_C_HEADER:
            copyDesignCHeader();
            return true;
        case ID_SYSMENU_SAVE_REPORT:
            saveShownReport();
            return true;
        default:
            return false;
    }
}

// One finder at most: opening it again brings it forward.
void CPllFilterDialog::openRegisterFinder() {
    if (m_registerFinder == nullptr) {
        m_registerFinder =
            new RegisterFinderWindow(std::make_unique<CalculatorForFinder>(*this), this);
        connect(this, &CPllFilterDialog::resultsCleared, m_registerFinder,
                &RegisterFinderWindow::followCalculatorOptions);
    }
    m_registerFinder->show();
    m_registerFinder->raise();
    m_registerFinder->activateWindow();
}

// Without a completed design on screen there is nothing to copy; the shortcut then does nothing.
// The summary simulates the lock to its end, which the slowest references keep at work for
// seconds: it is copied once made, unless the user cancels it.
void CPllFilterDialog::copyDesignSummary() {
    if (m_shownDesign) {
        m_lockExports->run(
            this, QStringLiteral("Copy Design"),
            [record = designRecordOf(*m_shownDesign)](const core::LockProgress& progress) {
                return core::designSummary(record, progress);
            },
            copyToClipboard);
    }
}

void CPllFilterDialog::copyDesignCHeader() {
    if (m_shownDesign) {
        copyToClipboard(core::designCHeader(designRecordOf(*m_shownDesign)));
    }
}

// The report of what the Loop Analysis window shows for this design: its parts, tolerances and
// lock settings once it exists (it follows every design), else those it would show on opening.
void CPllFilterDialog::saveShownReport() {
    if (!m_shownDesign) {
        return;
    }
    if (m_loopAnalysis != nullptr) {
        m_loopAnalysis->saveReport(this);
    } else {
        m_reportSaver->save(this, designedInputs(*m_shownDesign));
    }
}

void CPllFilterDialog::enableDesignCommands() {
    if (platform::CMenu* windowMenu = GetSystemMenu(false)) {
        const unsigned state = m_shownDesign ? platform::MF_ENABLED : platform::MF_GRAYED;
        windowMenu->EnableMenuItem(ID_SYSMENU_COPY_DESIGN, state);
        windowMenu->EnableMenuItem(ID_SYSMENU_COPY_C_HEADER, state);
        windowMenu->EnableMenuItem(ID_SYSMENU_SAVE_REPORT, state);
    }
}
