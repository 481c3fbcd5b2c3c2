/*
 * Finds register pairs for a wanted bus frequency and hands a chosen one to the calculator. Each
 * edit of the oscillator, target or tolerance field, each toggle of the crystal box, and each
 * changed calculator margin or series runs solve. solve reads the fields into a query, asks the
 * solver for candidates and fills the model behind a sorting proxy. showSelection then judges the
 * current row: it enables Use, or adds to the status the reason the row's oscillator cannot be
 * entered. useRow passes a usable row's oscillator text, REFDV and SYNR to the calculator, using
 * m_rowsOscillatorText, which solve leaves behind.
 */
#include "ui/finder/register_finder_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/candidate_texts.h"
#include "core/design_report.h"
#include "core/finder_query.h"
#include "core/oscillator_text.h"
#include "ui/finder/candidate_table_model.h"
#include "ui/shared/view_text.h"

namespace {

// The tolerance field starts with this text, in percent, and solve reads it like any typed value.
constexpr const char* kDefaultWithinPct = "0.5";

}  // namespace

// m_calculator is declared before m_margin and m_series, so it is already set when the initialiser
// list asks it for the options.
RegisterFinderWindow::RegisterFinderWindow(std::unique_ptr<FinderCalculator> calculator,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_calculator(std::move(calculator)),
      m_margin(m_calculator->selectedMargin()),
      m_series(m_calculator->selectedSeries()),
      m_oscillator(new QLineEdit(this)),
      m_anyCrystal(new QCheckBox(tr("Any standard &crystal"), this)),
      m_target(new QLineEdit(this)),
      m_within(new QLineEdit(QString::fromLatin1(kDefaultWithinPct), this)),
      m_marginText(new QLabel(fromView(core::marginName(m_margin)), this)),
      m_seriesText(new QLabel(fromView(core::seriesName(m_series)), this)),
      m_model(new CandidateTableModel(this)),
      m_sorted(new QSortFilterProxyModel(this)),
      m_table(new QTableView(this)),
      m_status(new QLabel(this)),
      m_use(new QPushButton(tr("&Use"), this)) {
    setWindowTitle(tr("Register Finder"));
    // Closing deletes the window, and with it the calculator interface it owns.
    setAttribute(Qt::WA_DeleteOnClose);

    m_oscillator->setObjectName("oscillator");
    m_anyCrystal->setObjectName("anyCrystal");
    m_target->setObjectName("target");
    m_within->setObjectName("within");
    m_marginText->setObjectName("margin");
    m_seriesText->setObjectName("series");
    m_table->setObjectName("candidates");
    m_status->setObjectName("status");
    m_use->setObjectName("use");

    QGridLayout* inputs = createInputs();
    const int columnsWidth = setUpTable();

    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* close = new QPushButton(tr("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_use);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    // The calculator's oscillator is copied only when it reads as a frequency. Otherwise the
    // finder starts on the crystal list, with the oscillator field disabled to match.
    const std::optional<float> calculatorOscillator =
        core::readCalculatorOscillator(m_calculator->oscillatorText().toStdString());
    if (calculatorOscillator) {
        m_oscillator->setText(m_calculator->oscillatorText());
    }
    m_anyCrystal->setChecked(!calculatorOscillator);
    m_oscillator->setEnabled(!m_anyCrystal->isChecked());

    // These connections are made after the field is filled, so filling it triggers no solve. The
    // one explicit solve below fills the first table.
    connect(m_oscillator, &QLineEdit::textChanged, this, &RegisterFinderWindow::solve);
    connect(m_target, &QLineEdit::textChanged, this, &RegisterFinderWindow::solve);
    connect(m_within, &QLineEdit::textChanged, this, &RegisterFinderWindow::solve);
    connect(m_anyCrystal, &QCheckBox::toggled, this, [this](bool anyCrystal) {
        m_oscillator->setEnabled(!anyCrystal);
        solve();
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RegisterFinderWindow::showSelection);
    // Enter on a row, or a double click.
    connect(m_table, &QAbstractItemView::activated, this, &RegisterFinderWindow::useRow);
    // With no current row, useRow gets an invalid index and does nothing.
    connect(m_use, &QPushButton::clicked, this, [this] { useRow(currentRow()); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    // The window's width fits every column plus the table frame, a vertical scroll bar and the
    // layout margins, so no horizontal scrolling is needed at first.
    solve();
    m_target->setFocus(Qt::OtherFocusReason);
    const QMargins margins = layout->contentsMargins();
    resize(columnsWidth + 2 * m_table->frameWidth() +
               m_table->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right(),
           480);
}

// The oscillator, the target and its tolerance, and the calculator's options.
QGridLayout* RegisterFinderWindow::createInputs() {
    auto* oscillatorLabel = new QLabel(tr("&Oscillator:"), this);
    oscillatorLabel->setBuddy(m_oscillator);
    auto* targetLabel = new QLabel(tr("&Bus frequency:"), this);
    targetLabel->setBuddy(m_target);
    auto* withinLabel = new QLabel(tr("&within \u00B1"), this);
    withinLabel->setBuddy(m_within);
    m_anyCrystal->setToolTip(
        tr("Try the common crystal and oscillator frequencies from 1 to 25 MHz instead"));
    m_within->setToolTip(tr("Keep the candidates this many percent or less from the target"));
    const QString followsCalculator = tr("As chosen in the calculator");
    m_marginText->setToolTip(followsCalculator);
    m_seriesText->setToolTip(followsCalculator);

    auto* inputs = new QGridLayout;
    inputs->addWidget(oscillatorLabel, 0, 0);
    inputs->addWidget(m_oscillator, 0, 1);
    inputs->addWidget(new QLabel(tr("MHz"), this), 0, 2);
    inputs->addWidget(m_anyCrystal, 0, 3, 1, 3);
    inputs->addWidget(targetLabel, 1, 0);
    inputs->addWidget(m_target, 1, 1);
    inputs->addWidget(new QLabel(tr("MHz"), this), 1, 2);
    inputs->addWidget(withinLabel, 1, 3, Qt::AlignRight);
    inputs->addWidget(m_within, 1, 4);
    inputs->addWidget(new QLabel(tr("%"), this), 1, 5);
    inputs->addWidget(new QLabel(tr("Stability margin:"), this), 2, 0);
    inputs->addWidget(m_marginText, 2, 1);
    inputs->addWidget(new QLabel(tr("Resistor series:"), this), 2, 3, Qt::AlignRight);
    inputs->addWidget(m_seriesText, 2, 4);
    inputs->setColumnStretch(6, 1);
    // The fixed width fits a number such as 12.345678 plus 12 pixels. Column 6 stretches so that
    // the fields stay packed on the left.
    const int numberWidth = fontMetrics().horizontalAdvance("00.000000") + 12;
    m_oscillator->setFixedWidth(numberWidth);
    m_target->setFixedWidth(numberWidth);
    m_within->setFixedWidth(numberWidth);

    return inputs;
}

// Sorted by the numbers behind the texts, the solver's ranking first; returns the columns' width.
int RegisterFinderWindow::setUpTable() {
    m_sorted->setSourceModel(m_model);
    // The model's sort role holds numbers. Without it, a column such as 9.5 against 10.25 would be
    // sorted as text, putting 10.25 first.
    m_sorted->setSortRole(CandidateTableModel::SortRole);
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    // Initially the view shows the solver's ranking, best first. A click on another header
    // re-sorts by that column.
    m_table->sortByColumn(core::CandidateColumn::Rank, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    return sizeColumns();
}

// Each column as wide as its header or about its widest cell, once: the columns keep their
// places while the target is typed.
int RegisterFinderWindow::sizeColumns() {
    constexpr int kCellPadding = 16;
    QHeaderView* header = m_table->horizontalHeader();
    // The columns stay user-resizable. For example, a widest text of 60 pixels under a 50-pixel
    // header hint gives a 76-pixel column.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    int total = 0;
    for (int column = 0; column < static_cast<int>(core::kCandidateColumnCount); ++column) {
        const QString widest =
            CandidateTableModel::widestText(static_cast<core::CandidateColumn>(column));
        const int width = std::max(header->sectionSizeHint(column),
                                   m_table->fontMetrics().horizontalAdvance(widest) + kCellPadding);
        header->resizeSection(column, width);
        total += width;
    }
    return total;
}

std::optional<QString> RegisterFinderWindow::oscillatorEntry(
    const core::RegisterCandidate& candidate) const {
    const std::optional<std::string> entry =
        core::oscillatorEntry(candidate, m_calculator->oscillatorText().toStdString(),
                              m_rowsOscillatorText.toStdString());
    if (!entry) {
        return std::nullopt;
    }
    return QString::fromStdString(*entry);
}

void RegisterFinderWindow::solve() {
    const bool anyCrystal = m_anyCrystal->isChecked();
    const std::string oscillatorText = m_oscillator->text().toStdString();
    const std::string targetText = m_target->text().toStdString();
    const std::string withinText = m_within->text().toStdString();
    const core::FinderFields fields{oscillatorText, anyCrystal, targetText,
                                    withinText,     m_margin,   m_series};
    const core::FinderQuery query = core::readFinderQuery(fields);
    // An unreadable field empties the table and shows the query's problem as the status.
    if (!query.request) {
        showNoCandidates(QString::fromStdString(query.problem));
        return;
    }
    std::vector<core::RegisterCandidate> candidates =
        core::solveRegisters(*query.request, core::DeviceConstants{});
    const QString status = QString::fromStdString(core::finderStatus(fields, candidates.size()));
    if (candidates.empty()) {
        showNoCandidates(status);
        return;
    }
    // m_rowsOscillatorText and m_solveStatus are set before the model changes. The selection
    // change that follows calls showSelection, which reads both of them.
    m_rowsOscillatorText = anyCrystal ? QString() : m_oscillator->text();
    m_solveStatus = status;
    m_model->setCandidates(std::move(candidates));
    // Row 0 of the proxy is the top row in whatever order the view is currently sorted, so it need
    // not be rank 1.
    m_table->setCurrentIndex(m_sorted->index(0, 0));
    m_table->scrollToTop();
    // The status and Use button are refreshed here as well, not only through the selection signal.
    showSelection();
}

void RegisterFinderWindow::showNoCandidates(const QString& reason) {
    // The rows are empty, so no oscillator text is kept. showSelection finds no valid row,
    // disables Use and shows only the reason.
    m_rowsOscillatorText.clear();
    m_solveStatus = reason;
    m_model->setCandidates({});
    showSelection();
}

void RegisterFinderWindow::followCalculatorOptions() {
    const core::StabilityMargin margin = m_calculator->selectedMargin();
    const core::ResistorSeries series = m_calculator->selectedSeries();
    // Only a change of margin or series re-solves. Any other calculator change keeps the rows and
    // the selection.
    if (margin == m_margin && series == m_series) {
        return;
    }
    m_margin = margin;
    m_series = series;
    m_marginText->setText(fromView(core::marginName(margin)));
    m_seriesText->setText(fromView(core::seriesName(series)));
    solve();
}

QModelIndex RegisterFinderWindow::currentRow() const {
    return m_table->selectionModel()->currentIndex();
}

void RegisterFinderWindow::showSelection() {
    const QModelIndex row = currentRow();
    QString reason;
    if (row.isValid()) {
        const core::RegisterCandidate& candidate =
            m_model->candidate(m_sorted->mapToSource(row).row());
        if (!oscillatorEntry(candidate)) {
            reason = QString::fromStdString(core::unusableRowReason(candidate));
        }
    }
    // Use is enabled only for a selected row whose oscillator can be entered. Its tooltip carries
    // the refusal reason, which is empty when Use is enabled.
    m_use->setEnabled(row.isValid() && reason.isEmpty());
    m_use->setToolTip(reason);
    // The row's reason goes on a second line under the solve status.
    m_status->setText(reason.isEmpty() ? m_solveStatus : m_solveStatus + '\n' + reason);
}

void RegisterFinderWindow::useRow(const QModelIndex& viewIndex) {
    if (!viewIndex.isValid()) {
        return;
    }
    const core::RegisterCandidate& candidate =
        m_model->candidate(m_sorted->mapToSource(viewIndex).row());
    const std::optional<QString> oscillatorText = oscillatorEntry(candidate);
    if (!oscillatorText) {
        return;  // showSelection has said why
    }
    // An empty oscillator text means the calculator's field already reads that frequency, and
    // enterInputs leaves that field alone.
    m_calculator->enterInputs(*oscillatorText, candidate.refdv, candidate.synr);
}
