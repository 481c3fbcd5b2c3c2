/*
 * Builds and runs the loop analysis window: a summary, editable parts, a figures table and
 * warnings on the left, and Bode, step and lock plots on the right. showDesign stores the
 * calculator's design and fills the inputs panel, whose valuesChanged signal drives analyse.
 * analyse recomputes the figures, the warnings and the Bode and step curves at once, and hands the
 * lock simulation to a background LockSimulator, whose results come back through showLock and
 * showLockProgress. Until a design arrives, analysing does nothing, and copying and reporting only
 * say so. The other methods copy the figures as text, save the plots as PNG or SVG, or save a
 * report through the shared saver.
 */
#include "ui/analysis/loop_analysis_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QSvgGenerator>
#include <QTableView>
#include <QVBoxLayout>

#include "core/lock_texts.h"
#include "report/shown_exports.h"
#include "ui/analysis/analysis_accessibility.h"
#include "ui/analysis/engineering_units.h"
#include "ui/analysis/lock_chart.h"
#include "ui/analysis/lock_simulator.h"
#include "ui/analysis/loop_charts.h"
#include "ui/analysis/loop_figures_model.h"
#include "ui/analysis/loop_inputs_panel.h"
#include "ui/shared/report_saver.h"

namespace {

// Points per Bode and step curve; the lock curve's count comes from the simulator's envelope
// instead.
constexpr int kCurvePoints = 200;
// Three plots beside the figures, within a 1366 × 768 screen.
constexpr QSize kInitialSize{1360, 720};
// The smallest size of each plot, so the grid cannot squeeze any plot below a readable size.
constexpr QSize kChartMinimumSize{400, 220};

// Converts the QString oscillator text to std::string for the core formatter, and the result back
// to QString.
QString designSummary(const CalculatorDesign& shown) {
    return QString::fromStdString(core::analysedDesignText(shown.oscillatorText.toStdString(),
                                                           shown.inputs, shown.clock, shown.texts));
}

// The calculator's own lock time as text with its unit, for the figures table and the step plot.
QString lockTimeText(const CalculatorDesign& shown) {
    return QString::fromStdString(shown.texts.lockValue) + QStringLiteral(" ms");
}

// The buddy lets the label's & shortcut move focus to the widget it names.
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QPushButton* addButton(QHBoxLayout* row, const QString& text, const QString& objectName,
                       QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    row->addWidget(button);
    return button;
}

// A line of text under a plot; its height is fixed so that new text relays out nothing.
QLabel* plotLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFixedHeight(label->fontMetrics().height());
    // Ignored horizontally, so long text never widens the window; it is clipped instead.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

// The markers' values on the left, the value under the pointer on the right, as wide as its
// widest text.
QHBoxLayout* labelRow(QLabel* markers, QLabel* readout, const QString& widestReadout) {
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed width comes from a sample text of the widest expected shape, so the readout does
    // not jitter as its values change.
    readout->setFixedWidth(readout->fontMetrics().horizontalAdvance(widestReadout));
    auto* row = new QHBoxLayout;
    row->addWidget(markers, 1);
    row->addWidget(readout);
    return row;
}

// Renders the widget as it stands into an SVG of the same pixel size; returns false if painting
// cannot start on the file or fails to finish.
bool writeSvg(QWidget* view, const QString& path, const QString& title) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(view->size());
    svg.setViewBox(QRect(QPoint(0, 0), view->size()));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg)) {
        return false;
    }
    view->render(&painter);
    return painter.end();
}

// The accessibility factory must be in place before the window's base is constructed.
QWidget* withAnalysisAccessibility(QWidget* parent) {
    installAnalysisAccessibility();
    // Returned unchanged, so the call can sit in the base-class initialiser, which runs before any
    // member is built.
    return parent;
}

}  // namespace

// Every child widget is created with the window as parent, so Qt deletes it with the window; the
// simulator is a child too, and its destructor waits for a running simulation to stop.
LoopAnalysisWindow::LoopAnalysisWindow(ReportSaver& reportSaver, QWidget* parent)
    : QWidget(withAnalysisAccessibility(parent), Qt::Window),
      m_banner(new QLabel(this)),
      m_summary(new QLabel(this)),
      m_inputs(new LoopInputsPanel(this)),
      m_figures(new LoopFiguresModel(this)),
      m_table(new QTableView(this)),
      m_warnings(new QListWidget(this)),
      m_bode(new BodeChartView(this)),
      m_step(new StepChartView(this)),
      m_lock(new LockChartView(this)),
      m_simulator(new LockSimulator(this)),
      m_status(new QLabel(this)),
      m_reportSaver(reportSaver) {
    setWindowTitle(QStringLiteral("Loop Analysis — Torvo PLL Filter"));
    setObjectName(QStringLiteral("loopAnalysisWindow"));

    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setWordWrap(true);
    m_banner->setFrameShape(QFrame::StyledPanel);
    m_banner->setStyleSheet(
        QStringLiteral("QLabel { background: #fff4ce; color: #3b2f00; border: 1px solid #c9a400; "
                       "padding: 6px; }"));
    m_banner->setAccessibleName(QStringLiteral("Analysis status"));
    m_summary->setObjectName(QStringLiteral("designSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_table->setObjectName(QStringLiteral("figures"));
    m_table->setModel(m_figures);
    m_table->setAccessibleName(QStringLiteral("Loop figures"));
    m_table->verticalHeader()->hide();
    // Every column fits its contents except the name column, which takes the remaining width.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(LoopFiguresModel::NameColumn,
                                                      QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table instead of walking its cells.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->resizeRowsToContents();
    // The height is the header, plus rowCount times the first row's height, plus both frames, so
    // every row shows without scrolling; this holds only while every row is as tall as row 0.
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() +
                            m_table->rowHeight(0) * m_figures->rowCount() +
                            2 * m_table->frameWidth());
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_warnings->setObjectName(QStringLiteral("warnings"));
    m_warnings->setAccessibleName(QStringLiteral("Warnings"));
    m_warnings->setWordWrap(true);
    // At least three text lines tall; the layout's stretch gives it any spare height.
    m_warnings->setMinimumHeight(3 * m_warnings->fontMetrics().height());

    m_bode->setObjectName(QStringLiteral("bodePlot"));
    m_bode->setAccessibleName(QStringLiteral("Bode plot of the open loop"));
    m_bode->setMinimumSize(kChartMinimumSize);
    m_step->setObjectName(QStringLiteral("stepPlot"));
    m_step->setAccessibleName(QStringLiteral("Step response"));
    m_step->setMinimumSize(kChartMinimumSize);
    auto* bodeMarkers = plotLabel(QStringLiteral("bodeMarkers"), this);
    auto* bodeReadout = plotLabel(QStringLiteral("bodeReadout"), this);
    auto* stepMarkers = plotLabel(QStringLiteral("stepMarkers"), this);
    auto* stepReadout = plotLabel(QStringLiteral("stepReadout"), this);
    m_lock->setObjectName(QStringLiteral("lockPlot"));
    m_lock->setAccessibleName(fromView(core::kLockSettingsTitle));
    m_lock->setMinimumSize(kChartMinimumSize);
    auto* lockMarkers = plotLabel(QStringLiteral("lockMarkers"), this);
    // The lock's markers end with the overshoot, more than one line holds in a narrow window.
    lockMarkers->setWordWrap(true);
    // Fixed at two lines, so the wrapped text never changes the layout's height.
    lockMarkers->setFixedHeight(2 * lockMarkers->fontMetrics().lineSpacing());
    auto* lockReadout = plotLabel(QStringLiteral("lockReadout"), this);
    // Each plot reports its marker summary and its pointer readout as signals; the labels only
    // show the latest text.
    connect(m_bode, &LoopChartView::markersChanged, bodeMarkers, &QLabel::setText);
    connect(m_bode, &LoopChartView::readoutChanged, bodeReadout, &QLabel::setText);
    connect(m_step, &LoopChartView::markersChanged, stepMarkers, &QLabel::setText);
    connect(m_step, &LoopChartView::readoutChanged, stepReadout, &QLabel::setText);
    connect(m_lock, &LoopChartView::markersChanged, lockMarkers, &QLabel::setText);
    connect(m_lock, &LoopChartView::readoutChanged, lockReadout, &QLabel::setText);

    auto* left = new QVBoxLayout;
    left->addWidget(m_summary);
    left->addWidget(m_inputs);
    left->addWidget(
        buddyLabel(QStringLiteral("&Figures (nominal and over the tolerances)"), m_table, this));
    left->addWidget(m_table);
    left->addWidget(buddyLabel(QStringLiteral("&Warnings"), m_warnings, this));
    left->addWidget(m_warnings, 1);
    // The lock's curve runs over thousands of periods: it gets the full width below the others.
    auto* right = new QGridLayout;
    // A sample of the widest Bode or step readout, used only to size their readout labels.
    const QString widestReadout = QStringLiteral("999.9 kHz: -180.00 dB");
    right->addWidget(m_bode, 0, 0);
    right->addLayout(labelRow(bodeMarkers, bodeReadout, widestReadout), 1, 0);
    right->addWidget(m_step, 0, 1);
    right->addLayout(labelRow(stepMarkers, stepReadout, widestReadout), 1, 1);
    right->addWidget(m_lock, 2, 0, 1, 2);
    // The lock readout is sized from a real readout text built with wide digits and the
    // Acquisition mode.
    right->addLayout(labelRow(lockMarkers, lockReadout,
                              QString::fromStdString(core::lockReadoutText(
                                  888.8e-6, 88.88, core::LockMode::Acquisition))),
                     3, 0, 1, 2);
    // Rows 0 and 2 hold the plots and share the spare height; the label rows keep their fixed
    // height.
    right->setRowStretch(0, 1);
    right->setRowStretch(2, 1);
    auto* panes = new QHBoxLayout;
    // The left column keeps its preferred width, and all extra width goes to the plots.
    panes->addLayout(left, 0);
    panes->addLayout(right, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* save =
        addButton(buttons, QStringLiteral("&Save Plots..."), QStringLiteral("savePlots"), this);
    QPushButton* report =
        addButton(buttons, QStringLiteral("Sa&ve Report..."), QStringLiteral("saveReport"), this);
    QPushButton* copy =
        addButton(buttons, QStringLiteral("C&opy Figures"), QStringLiteral("copyFigures"), this);
    m_status->setObjectName(QStringLiteral("status"));
    buttons->addWidget(m_status, 1);
    QPushButton* close =
        addButton(buttons, QStringLiteral("C&lose"), QStringLiteral("close"), this);
    connect(save, &QPushButton::clicked, this, &LoopAnalysisWindow::askAndSavePlots);
    // The report dialogs open over this window; saveReport also accepts other parents.
    connect(report, &QPushButton::clicked, this, [this] { saveReport(this); });
    connect(copy, &QPushButton::clicked, this, &LoopAnalysisWindow::copyFigures);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_banner);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);

    // Every change in the inputs panel reruns the whole analysis.
    connect(m_inputs, &LoopInputsPanel::valuesChanged, this, &LoopAnalysisWindow::analyse);
    // The simulator emits these on the window's thread, and only for its newest run.
    connect(m_simulator, &LockSimulator::simulated, this, &LoopAnalysisWindow::showLock);
    connect(m_simulator, &LockSimulator::progressed, this, &LoopAnalysisWindow::showLockProgress);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &LoopAnalysisWindow::helpRequested);

    // The no-design banner stays until showDesign is called.
    showBanner(Banner::NoDesign);
    resize(kInitialSize);
}

void LoopAnalysisWindow::showDesign(const CalculatorDesign& design) {
    // The design is stored before the fields are filled, because filling them triggers analyse,
    // which needs m_design.
    m_design = design;
    m_summary->setText(designSummary(design));
    showBanner(Banner::None);
    // The designed loop parameters give the part values the calculator chose.
    const core::LoopParameters loop = core::loopParametersOf(design.clock, design.design);
    // Filling the fields analyses the parts as shown.
    m_inputs->setDesignedParts(loop.resistanceOhms, loop.capacitanceFarads,
                               loop.parallelCapacitanceFarads);
}

void LoopAnalysisWindow::showInputsChanged() {
    // Which banner shows depends only on whether a design has been shown.
    showBanner(m_design ? Banner::InputsChanged : Banner::NoDesign);
}

void LoopAnalysisWindow::showBanner(Banner banner) {
    // Banner::None keeps the old text and hides the label; any other value than NoDesign sets the
    // inputs-changed text.
    m_banner->setText(
        fromView(banner == Banner::NoDesign ? core::kNoDesignText : core::kInputsChangedText));
    m_banner->setVisible(banner != Banner::None);
}

void LoopAnalysisWindow::analyse() {
    // Nothing is analysed until a design has been shown.
    if (!m_design) {
        return;
    }
    const LoopInputsPanel::Values& values = m_inputs->values();
    // Starts from the design's loop and overrides only the three parts with the panel's values, so
    // the rest of the loop stays the calculator's.
    core::LoopParameters loop = core::loopParametersOf(m_design->clock, m_design->design);
    loop.resistanceOhms = values.resistanceOhms;
    loop.capacitanceFarads = values.capacitanceFarads;
    loop.parallelCapacitanceFarads = values.parallelCapacitanceFarads;
    m_analysis = core::analyseLoop(loop, values.tolerances);
    m_figures->setAnalysis(*m_analysis, lockTimeText(*m_design));
    showWarnings(m_analysis->warnings);
    m_bode->showResponse(core::frequencyResponse(loop, m_analysis->nominal, kCurvePoints),
                         m_analysis->nominal);
    const double lockTime = m_design->design.lockTimeSeconds;
    // The step span depends on the nominal figures and on the design's lock time, so this curve is
    // computed after analyseLoop.
    m_step->showResponse(
        core::stepResponse(loop, StepChartView::timeSpanSeconds(m_analysis->nominal, lockTime),
                           kCurvePoints),
        m_analysis->nominal, lockTime, lockTimeText(*m_design));
    // Clearing the status also drops any lock progress text; the new run posts its own.
    m_status->clear();
    m_showsLockProgress = false;
    // Started last, after the quick figures and curves are on show; the lock plot changes only
    // when the simulator reports.
    simulateLock();
}

// The nominal parts only: a run per tolerance corner would cost up to seconds each.
void LoopAnalysisWindow::simulateLock() {
    const LoopInputsPanel::Values& values = m_inputs->values();
    core::LockInputs inputs = core::lockInputsOf(m_design->clock, m_design->design);
    inputs.resistanceOhms = values.resistanceOhms;
    inputs.capacitanceFarads = values.capacitanceFarads;
    inputs.parallelCapacitanceFarads = values.parallelCapacitanceFarads;
    // A relock starts from the old bus frequency entered in the panel; otherwise the run starts
    // from power-up.
    inputs.start =
        values.lock.relock ? core::relockFromBus(values.lock.oldBusMHz) : core::powerUpStart();
    inputs.switchWindowPct = values.lock.switchWindowPct;
    inputs.tolerancePct = values.lock.lockBandPct;
    // Any earlier run still going is superseded and will not report.
    m_simulator->simulate(inputs);
}

void LoopAnalysisWindow::showLock(const core::LockInputs& inputs, const core::LockResult& result) {
    // The inputs of the plot on show are kept for figuresText, which lists the lock settings only
    // once a run has reported.
    m_simulated = inputs;
    m_figures->setSimulatedLock(result);
    // With no simulated lock time, the simulated-lock row's nominal cell is merged across every
    // column from Nominal to the last.
    m_table->clearSpans();
    if (!result.lockTimeSeconds) {
        m_table->setSpan(LoopFiguresModel::simulatedLockRow(), LoopFiguresModel::NominalColumn, 1,
                         LoopFiguresModel::ColumnCount - LoopFiguresModel::NominalColumn);
    }
    m_lock->showLock(inputs, result);
    // The status is cleared only while it holds progress text, so a save or copy message shown
    // meanwhile stays.
    if (m_showsLockProgress) {
        m_status->clear();
        m_showsLockProgress = false;
    }
    // Emitted after the figures and the plot are updated.
    emit lockSimulated();
}

void LoopAnalysisWindow::showLockProgress(double fractionDone) {
    m_status->setText(QString::fromStdString(core::lockProgressText(fractionDone)));
    m_showsLockProgress = true;
}

void LoopAnalysisWindow::showWarnings(const std::vector<core::LoopWarning>& warnings) {
    // The list always holds at least one item: an information entry when there are no warnings.
    m_warnings->clear();
    if (warnings.empty()) {
        m_warnings->addItem(
            new QListWidgetItem(style()->standardIcon(QStyle::SP_MessageBoxInformation),
                                fromView(core::kNoWarningsText)));
        return;
    }
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const core::LoopWarning warning : warnings) {
        auto* item = new QListWidgetItem(icon, fromView(core::warningMessage(warning)));
        // The warning's code is stored under Qt::UserRole beside its message.
        item->setData(Qt::UserRole, fromView(core::warningCode(warning)));
        m_warnings->addItem(item);
    }
}

QString LoopAnalysisWindow::figuresText() const {
    // The text stays empty until a design has been shown and analysed; copyFigures takes empty to
    // mean nothing to copy.
    if (!m_design || !m_analysis) {
        return {};
    }
    const LoopInputsPanel::Values& values = m_inputs->values();
    QStringList lines;
    // Newlines in the summary become spaces, so the summary takes one line of the copied text.
    lines << QStringLiteral("Loop analysis: ") + designSummary(*m_design).replace(u'\n', u' ');
    // The three parts fill %1 to %3 in one arg call; the three tolerances then fill %4 to %6, one
    // call each.
    lines << QStringLiteral(
                 "Parts analysed: R %1, C %2, Cp %3; tolerance R ±%4 %, C and Cp ±%5 "
                 "%, gain ±%6 %")
                 .arg(
                     formatPartValue(values.resistanceOhms, core::Quantity::Resistance),
                     formatPartValue(values.capacitanceFarads, core::Quantity::Capacitance),
                     formatPartValue(values.parallelCapacitanceFarads, core::Quantity::Capacitance))
                 .arg(values.tolerances.resistancePct)
                 .arg(values.tolerances.capacitancePct)
                 .arg(values.tolerances.gainPct);
    if (m_simulated) {
        lines << QString::fromStdString(core::lockSettingsText(*m_simulated));
    }
    lines << m_figures->toText();
    if (m_analysis->warnings.empty()) {
        lines << QStringLiteral("Warnings: none");
    }
    for (const core::LoopWarning warning : m_analysis->warnings) {
        lines << QStringLiteral("Warning %1: %2")
                     .arg(QString::fromStdString(std::string(core::warningCode(warning))),
                          QString::fromStdString(std::string(core::warningMessage(warning))));
    }
    // Every line, the last included, ends with a newline.
    return lines.join(u'\n') + u'\n';
}

void LoopAnalysisWindow::copyFigures() {
    const QString text = figuresText();
    if (text.isEmpty()) {
        m_status->setText(QStringLiteral("Nothing to copy yet."));
        return;
    }
    QApplication::clipboard()->setText(text);
    m_status->setText(QStringLiteral("Figures copied to the clipboard."));
}

bool LoopAnalysisWindow::savePlots(const QString& fileName) {
    const QFileInfo info(fileName);
    // Any suffix but svg, in any case, saves PNG: plots.jpg gives plots-bode.png, plots-step.png
    // and plots-lock.png.
    const bool svg = info.suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0;
    // completeBaseName keeps inner dots: a.b.svg gives the base a.b.
    const QString base = info.dir().filePath(info.completeBaseName());
    const QString suffix = svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    const std::pair<LoopChartView*, QString> plots[] = {{m_bode, QStringLiteral("-bode")},
                                                        {m_step, QStringLiteral("-step")},
                                                        {m_lock, QStringLiteral("-lock")}};
    QStringList written;
    for (const auto& [view, name] : plots) {
        const QString path = base + name + suffix;
        // Each SVG is titled with the plot's accessible name; for PNG the widget's grab is saved.
        if (!(svg ? writeSvg(view, path, view->accessibleName())
                  : view->grab().save(path, "PNG"))) {
            m_status->setText(QStringLiteral("Could not write %1.").arg(path));
            // Stops at the first failure; plots written before it stay on disk.
            return false;
        }
        written << QFileInfo(path).fileName();
    }
    // On success there are always three names, so the status reads, for example, Saved a-bode.png,
    // a-step.png and a-lock.png.
    const QString last = written.takeLast();
    m_status->setText(
        QStringLiteral("Saved %1 and %2.").arg(written.join(QStringLiteral(", ")), last));
    return true;
}

void LoopAnalysisWindow::askAndSavePlots() {
    QString filter;
    QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Plots"), QStringLiteral("loop-analysis.png"),
        QStringLiteral("PNG images (*.png);;SVG drawings (*.svg)"), &filter);
    if (fileName.isEmpty()) {
        return;
    }
    // A name typed without a suffix takes the selected filter's: loop with SVG chosen becomes
    // loop.svg, and then loop-bode.svg and so on.
    if (QFileInfo(fileName).suffix().isEmpty()) {
        fileName += filter.startsWith(QStringLiteral("SVG")) ? QStringLiteral(".svg")
                                                             : QStringLiteral(".png");
    }
    if (!savePlots(fileName)) {
        // savePlots left the failure text in the status line, and the dialog repeats it.
        QMessageBox::warning(this, QStringLiteral("Save Plots"), m_status->text());
    }
}

void LoopAnalysisWindow::saveReport(QWidget* dialogParent) {
    if (!m_design) {
        m_status->setText(QStringLiteral("Nothing to report yet."));
        return;
    }
    // The figures on show are those of the last good entries; a report must not pass them off
    // as those of the fields.
    if (const QString problem = m_inputs->problem(); !problem.isEmpty()) {
        // The warning opens over the caller's dialog parent, the same parent the report saver is
        // given.
        QMessageBox::warning(dialogParent, QStringLiteral("Save Report"), problem);
        return;
    }
    m_reportSaver.save(dialogParent, shownInputs());
}

// As the page exports it: a part still showing its designed text is the designed part, which
// torvo-pll takes without the option; a C of the user's needs the Cp on show beside it, since
// torvo-pll would otherwise take a tenth of that C.
report::ShownInputs LoopAnalysisWindow::shownInputs() const {
    const LoopInputsPanel::Values& values = m_inputs->values();
    const LoopInputsPanel::EditedParts edited = m_inputs->editedParts();
    // Starts from the design's inputs and overrides the parts with the panel's edited values.
    report::ShownInputs shown = designedInputs(*m_design);
    shown.resistanceOhms = edited.resistanceOhms;
    shown.capacitanceFarads = edited.capacitanceFarads;
    // When the C entry counts as edited, Cp is the panel's value; otherwise Cp keeps whatever
    // editedParts gives for it.
    shown.parallelCapacitanceFarads = edited.capacitanceFarads ? values.parallelCapacitanceFarads
                                                               : edited.parallelCapacitanceFarads;
    shown.tolerances = values.tolerances;
    // Without a relock, lock.fromBusMHz stays as designedInputs set it.
    if (values.lock.relock) {
        shown.lock.fromBusMHz = values.lock.oldBusMHz;
    }
    shown.lock.switchWindowPct = values.lock.switchWindowPct;
    shown.lock.lockBandPct = values.lock.lockBandPct;
    return shown;
}
